#pragma once
// The custom officers (신장수) of the system save as the rows of a table: the columns with their stable keys,
// and the values the new-officer dialog shows for each officer that has a name. All 100 records are read in
// one opening of svd_sys.sav. The command line lists them through this.

#include <QList>
#include <QString>
#include <QVariantList>

#include "gamefiles/batch_edit.h"
#include "newofficer/newofficer_io.h"

namespace newofficer {

const QList<gamefiles::batch::Column>& customColumns();

struct CustomRow {
    int officer = 0;  // 660 ... 759
    Values values;    // as the dialog shows them (already limited as its boxes limit them)
};

// Reads every custom officer whose 성 or 이름 is not empty, in officer-number order; false with a Korean
// message when the system save is missing or too short.
bool readCustomRows(const QString& gameFolder, QList<CustomRow>* rows, QString* error);

// The cells of a row by column: numbers as numbers, texts as texts. Specialties are listed by name, tactics
// as "name level".
QVariantList customCells(const CustomRow& row);

}  // namespace newofficer
