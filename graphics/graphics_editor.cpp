/*
 * Holds the entry being edited between two player actions and carries out its loading, rendering,
 * conversion and saving. The entry is picked by loading an item or setting a face number; render
 * then keeps the drawn image per tab, and convert reads that image or the file chooseFile put in
 * its place. Actions raise the pending flags through one rule table, and clear drops them
 * together. save works on the tab given to setTab, while render and convert take theirs as an
 * argument, so callers keep the two in step. open comes first, as it supplies the folder and the
 * converter.
 */
#include "graphics/graphics_editor.h"

#include <QFileInfo>
#include <algorithm>

#include "gamefiles/game_tables.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/picture_import.h"

using namespace gamefiles;

namespace graphics {

namespace {
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}
}  // namespace

const ActionRule& ruleOf(Action action) {
    const auto* rule = std::find_if(kActionRules.begin(), kActionRules.end(),
                                    [action](const ActionRule& r) { return r.action == action; });
    // Release builds drop this check, so a new Action needs its row in kActionRules before it is
    // used.
    Q_ASSERT(rule != kActionRules.end());
    return *rule;
}

void GraphicsEditor::open(const QString& gameFolder, PictureConverter* pictures) {
    m_folder = gameFolder;
    m_pictures = pictures;
    m_tab = SmallFaceTab;
    GEdit_Ch_FaceNo = 0;
    CurrentItemNo = 0;
    CurrentItemPicture = 0;
    m_workingItem = ItemRecord();
    m_picture = {};
    clear();
}

void GraphicsEditor::apply(Action action) {
    const ActionRule& rule = ruleOf(action);
    if (rule.marksChanged) m_modified = true;
    if (rule.file == FileWait::Starts) m_fileWaiting = true;
    if (rule.file == FileWait::Ends) m_fileWaiting = false;
    if (rule.converts) m_converted = true;
}

EditState GraphicsEditor::editState() const {
    // Tested first, so a waiting file hides a change: a name typed before choosing a file reads as
    // FileChosen, and as Changed again once the file is dropped.
    if (m_fileWaiting) return EditState::FileChosen;
    return m_modified ? EditState::Changed : EditState::Clean;
}

void GraphicsEditor::clear() {
    m_modified = false;
    m_fileWaiting = false;
    m_converted = false;
}

void GraphicsEditor::setFaceNumber(int face) {
    // Limited while still an int; narrowing first would turn 65537 into face 1.
    GEdit_Ch_FaceNo = qint16(std::clamp(face, 0, int(kHighestFace)));
}

QStringList GraphicsEditor::fillOfficers(const NameTables& names) {
    m_officers.clear();
    QStringList rows;
    for (int n = 0; n < kOfficerCount; ++n) {
        QString name = names.officerName(n, 0);
        // Unnamed officers get no row, so a row is not an officer number. m_officers maps one to
        // the other and must stay in step with the returned names.
        if (name.isEmpty()) continue;
        m_officers << n;
        rows << std::move(name);
    }
    return rows;
}

int GraphicsEditor::officerRowOfFace(const NameTables& names) const {
    for (int row = 0; row < m_officers.size(); ++row)
        if (names.officerFace(m_officers[row], 0) == GEdit_Ch_FaceNo) return row;
    return -1;
}

void GraphicsEditor::takeOfficerFace(const NameTables& names, int row) {
    if (row < 0 || row >= m_officers.size()) return;
    setFaceNumber(names.officerFace(m_officers[row], 0));
}

bool GraphicsEditor::readItems(std::vector<ItemRecord>* table, QString* error) const {
    return readItemTable(m_folder, table, error);
}

bool GraphicsEditor::loadItem(int n, QString* error) {
    // Read into a local record, so a failed read leaves the item on show and its number untouched.
    ItemRecord record;
    if (!readItemRecord(m_folder, n, &record, error)) return false;
    m_workingItem = record;
    // The item is known by its place in the table, which is where it is written back.
    CurrentItemNo = qint16(n);
    CurrentItemPicture = record.picture();
    return true;
}

bool GraphicsEditor::render(int tab, QString* error) {
    if (!m_pictures) return false;
    const bool rendered =
        tab == ItemTab
            ? m_pictures->TolBmpHeader(PictureTypes::ItemPicture, 0, CurrentItemPicture, error)
            : m_pictures->TolBmpHeader(qint16(pictureTypeOf(tab)), GEdit_Ch_FaceNo, kFacePalette, error);
    // Taken even when rendering failed, so the tab shows whatever the converter holds.
    m_picture[tab] = m_pictures->renderedImage();
    return rendered;
}

bool GraphicsEditor::renderImage(int tab, QImage* image, QString* error) const {
    if (!m_pictures) return false;
    return tab == ItemTab
               ? m_pictures->renderImage(PictureTypes::ItemPicture, 0, CurrentItemPicture, image, error)
               : m_pictures->renderImage(qint16(pictureTypeOf(tab)), GEdit_Ch_FaceNo, kFacePalette, image,
                                         error);
}

void GraphicsEditor::chooseFile(int tab, const QImage& image) {
    m_picture[tab] = image;
    apply(Action::ChooseFile);
}

bool GraphicsEditor::convert(int tab, QImage* work, QString* error) {
    if (!m_pictures) return false;
    *work = pictureimport::workImage(m_picture[tab], pictureTypeOf(tab));
    if (!m_pictures->TolRgbDataLoad(qint16(pictureTypeOf(tab)), *work, error)) return false;
    // The result replaces its source: converting again without a new file reads this converted
    // image.
    m_picture[tab] = m_pictures->renderedImage();
    apply(Action::Convert);
    return true;
}

bool GraphicsEditor::save(const ItemEdits& edits, QStringList* written, QString* error,
                          recordio::WriteFailure* failure) {
    // Set up front so that each early return reports a failure; only the end of a successful save
    // sets None.
    if (failure) *failure = recordio::WriteFailure::Failed;
    if (written) written->clear();
    if (!m_pictures) {
        setError(error, QStringLiteral("저장하지 않았습니다."));
        return false;
    }
    if (m_tab == ItemTab) {
        ItemRecord record = m_workingItem;
        if (!applyItemEdits(edits, &record, error) ||
            !saveItemAndPicture(m_folder, *m_pictures, record, m_workingItem.bytes, written, error, failure))
            return false;
        // The saved bytes become the ones the next save expects to find in the file.
        m_workingItem = record;
    } else {
        // The face in use, never the text of the face-number box: a number typed there counts only once it
        // is confirmed with Enter. The preview file holds this face of this tab's type, or its conversion.
        if (!m_pictures->TolBmpDataSave(qint16(pictureTypeOf(m_tab)), GEdit_Ch_FaceNo, error)) return false;
        if (written) *written = QStringList{QFileInfo(m_pictures->storePath()).fileName()};
    }
    clear();
    if (failure) *failure = recordio::WriteFailure::None;
    return true;
}

}  // namespace graphics
