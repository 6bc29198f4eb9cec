/*
 * Lays out the list of nine save slots in one grid: title, headers, a row per slot and a cancel
 * button. The panel opens nothing itself; clicks leave it as signals carrying the slot number or
 * the cancel. The year, month and name labels start empty here and are kept in arrays indexed by
 * slot number minus one.
 */
#include "app/slot_list_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "widgets/image_buttons.h"
#include "widgets/names.h"

using namespace widgets;

namespace app {

SlotListPanel::SlotListPanel(ImageStore* openStore, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(32, 22, 32, 18);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    auto* title = new QLabel(QStringLiteral("편집할 세이브파일을 선택하세요"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    title->setFont(titleFont);
    grid->addWidget(title, 0, 0, 1, 5);
    const QStringList headers{QStringLiteral("번호"), QStringLiteral("년"), QStringLiteral("월"),
                              QStringLiteral("플레이어 장수")};
    for (int c = 0; c < headers.size(); ++c) {
        auto* header = new QLabel(headers[c], this);
        header->setStyleSheet(QStringLiteral("color: #6b4f1d;"));
        // Column 0 belongs to the open buttons, so headers shift by one; the last, c == 3, lands
        // in column 4, left-aligned like the names.
        grid->addWidget(header, 1, c + 1, c == 3 ? Qt::AlignLeft : Qt::AlignCenter);
    }

    for (int n = 1; n <= 9; ++n) {
        // Rows 0 and 1 hold title and headers: slot 1 goes to row 2, slot 9 to row 10.
        const int row = n + 1;
        auto* open = new ImageButton(indexedName(u"오픈", n), openStore, this);
        open->setToolTip(QStringLiteral("편집할 세이브파일을 선택하세요"));
        open->setFixedSize(open->sizeHint());
        // Captures n by value, because the loop variable is gone when the click arrives.
        connect(open, &QAbstractButton::clicked, this, [this, n] { emit slotClicked(n); });
        m_오픈[n - 1] = open;
        grid->addWidget(open, row, 0);

        auto* number = new QLabel(QString::number(n), this);
        number->setObjectName(QStringLiteral("번호%1").arg(n));
        grid->addWidget(number, row, 1, Qt::AlignCenter);
        m_년[n - 1] = new QLabel(this);
        m_월[n - 1] = new QLabel(this);
        m_이름[n - 1] = new QLabel(this);
        m_년[n - 1]->setObjectName(indexedName(u"년", n));
        m_월[n - 1]->setObjectName(indexedName(u"월", n));
        m_이름[n - 1]->setObjectName(indexedName(u"이름", n));
        m_년[n - 1]->setMinimumWidth(44);
        m_월[n - 1]->setMinimumWidth(28);
        grid->addWidget(m_년[n - 1], row, 2, Qt::AlignCenter);
        grid->addWidget(m_월[n - 1], row, 3, Qt::AlignCenter);
        grid->addWidget(m_이름[n - 1], row, 4);
    }
    grid->setColumnStretch(4, 1);

    m_취소 = new QPushButton(QStringLiteral("취소"), this);
    m_취소->setObjectName(QStringLiteral("취소"));
    m_취소->setToolTip(QStringLiteral("닫기"));
    // Row 11 stays empty and takes the spare height, keeping the cancel button at the bottom.
    grid->setRowStretch(11, 1);
    grid->addWidget(m_취소, 12, 4, Qt::AlignRight);
    connect(m_취소, &QPushButton::clicked, this, &SlotListPanel::cancelClicked);
}

}  // namespace app
