/*
 * Builds the version screen and the modal questions. QuestionDialog lays out its lines and buttons
 * once, in the constructor, and keeps the outcome in m_answer: showEvent presets it, a button's
 * handler overwrites it and then ends the dialog, and the caller reads it afterwards. The classes
 * derived from it only choose the texts, the cancel button and the answer left by closing.
 */
#include "widgets/dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

namespace {
QLabel* namedLabel(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
}  // namespace

QString programName() {
    return QStringLiteral("도뮤린8 에디터");
}

VersionScreen::VersionScreen(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("시작화면"));
    setModal(true);
    // Closing deletes the screen, so it has to be created with new, and a plain pointer to it must
    // not be used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(
        QStringLiteral("VersionScreen { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #f4ead2, stop:1 #d9c49a); border: 2px solid #6b4f1d; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 28, 36, 22);
    auto* title = namedLabel(programName(), this);
    QFont big = title->font();
    big.setPixelSize(30);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(namedLabel(QStringLiteral("Ver 2.6"), this));
    layout->addSpacing(14);
    layout->addWidget(
        namedLabel(QStringLiteral("신장수 파일과 1개 이상의 세이브 파일이 존재해야합니다."), this));
    layout->addSpacing(10);
    auto* click = namedLabel(QStringLiteral("클릭"), this);
    click->setStyleSheet(QStringLiteral("color: #6b4f1d;"));
    layout->addWidget(click);
}

void VersionScreen::mousePressEvent(QMouseEvent*) {
    close();
}
// The key is not passed on to QDialog, which would treat Enter and Escape in its own way; here
// they close the screen like any other key.
void VersionScreen::keyPressEvent(QKeyEvent*) {
    close();
}

QuestionDialog::QuestionDialog(const QString& name, const QString& caption, const QStringList& lines,
                               QWidget* parent, bool withCancel, qint16 closeAnswer)
    : QDialog(parent), m_closeAnswer(closeAnswer) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 16);
    for (const QString& line : lines) layout->addWidget(namedLabel(line, this));
    layout->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("예"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    auto* cancel = new QPushButton(QStringLiteral("아니오"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // Enter presses this button unless another button has the focus.
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    if (withCancel) {
        auto* back = new QPushButton(QStringLiteral("취소"), this);
        back->setObjectName(QStringLiteral("취소버튼"));
        buttons->addWidget(back);
        connect(back, &QPushButton::clicked, this, [this] {
            // The answer is set before the dialog ends, so code that runs when it finishes already
            // reads the right value. No and Cancel both reject, so the result of exec() cannot
            // tell them apart: only answer() does, with 0 and 2.
            m_answer = Cancel;
            reject();
        });
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_answer = Yes;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_answer = No;
        reject();
    });
}

void QuestionDialog::showEvent(QShowEvent* event) {
    // Preset at each showing, so a dialog used again does not keep its last answer: after a Yes,
    // reopening it and pressing Escape gives 0 in an ExitDialog and 2 in a SaveDialog.
    m_answer = m_closeAnswer;  // what the close box and Escape leave
    QDialog::showEvent(event);
}

ExitDialog::ExitDialog(QWidget* parent)
    : QuestionDialog(QStringLiteral("종료대화상자"), programName(), {QStringLiteral("종료하시겠습니까?")},
                     parent) {}

SaveDialog::SaveDialog(QWidget* parent)
    : QuestionDialog(QStringLiteral("저장대화상자"), programName(),
                     {QStringLiteral("데이터가 변경되었습니다."), QStringLiteral("저장하시겠습니까?")},
                     parent, true, Cancel) {}

// Relies on the base's defaults: no third button, and closing it counts as No.
YesNoDialog::YesNoDialog(const QString& text, QWidget* parent)
    : QuestionDialog(QStringLiteral("질문대화상자"), programName(), {text}, parent) {}

}  // namespace widgets
