/*
 * Turns item records into table rows and hands them, with their column descriptions, to the batch
 * exporter. Cells carry no key of their own: the column list, the ItemColumn numbers and the order
 * in which itemRows appends must agree.
 */
#include "gamefiles/item_list.h"

namespace gamefiles {

namespace itemlist {

namespace {
using batch::Column;

Column numberColumn(const char* key, const QString& header) {
    return Column{QString::fromLatin1(key), header, true, false};
}
Column textColumn(const char* key, const QString& header) {
    return Column{QString::fromLatin1(key), header, false, false};
}
}  // namespace

const QList<batch::Column>& itemColumns() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const QList<Column> columns{
        numberColumn("number", QStringLiteral("번호")),
        numberColumn("item_no", QStringLiteral("아이템 번호")),
        textColumn("name", QStringLiteral("이름")),
        numberColumn("kind", QStringLiteral("종류 번호")),
        textColumn("kind_name", QStringLiteral("종류")),
        numberColumn("power", QStringLiteral("파워")),
        textColumn("effect", QStringLiteral("효과")),
        numberColumn("specialty", QStringLiteral("특기 번호")),
        textColumn("specialty_name", QStringLiteral("특기")),
        numberColumn("picture", QStringLiteral("그림")),
        numberColumn("owner", QStringLiteral("소유 장수 번호")),
        textColumn("owner_name", QStringLiteral("소유자")),
    };
    // Catches a missing or extra column in debug builds, but not two columns in the wrong order.
    Q_ASSERT(columns.size() == ItemColumn::Count);
    return columns;
}

QList<QVariantList> itemRows(const std::vector<ItemRecord>& table, const QList<ItemOwner>& owners) {
    QList<QVariantList> rows;
    rows.reserve(qsizetype(table.size()));
    for (const ItemRecord& r : table) {
        QVariantList row;
        row << r.position << int(r.itemNo()) << r.name().trimmed() << int(r.kind())
            << (r.hasKindName() ? itemKindText(r.kind()) : QString()) << int(r.power()) << r.powerText()
            << int(r.specialty()) << itemSpecialtyNames().value(specialtyRow(r.specialty()))
            << int(r.picture());
        // An empty owners list fails this test for every item: position 0 is not below size 0. The
        // other branch still appends two cells, so each row has twelve.
        if (r.position >= 0 && r.position < owners.size()) {
            const ItemOwner& owner = owners[r.position];
            // Officer 0 is a real owner, so the test is for a number of 0 or more and not for a
            // non-zero one.
            row << (owner.officer >= 0 ? QVariant(owner.officer) : QVariant())
                << (owner.officer >= 0 ? owner.name : QStringLiteral("상인"));
        } else {
            row << QVariant() << QVariant();
        }
        rows << row;
    }
    return rows;
}

QByteArray exportItems(const std::vector<ItemRecord>& table, const QList<ItemOwner>& owners,
                       tablefile::Format format) {
    return batch::exportRows(itemColumns(), itemRows(table, owners), format);
}

}  // namespace itemlist

}  // namespace gamefiles
