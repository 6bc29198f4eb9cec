#pragma once
// The preview dialog of the table windows answered as a player does: its list read, one of its buttons
// clicked once it is open.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>

namespace testutil {

// Answers the next preview dialog with one of its buttons (적용, 취소, 닫기), keeping its lines and whether
// it offered 적용. Until the dialog opens the answer looks again whenever events run; it stops when the
// answer goes out of scope.
class PreviewAnswer {
public:
    struct Seen {
        bool shown = false;
        bool offeredApply = false;
        QStringList lines;
        QString summary;
        bool alive = true;
    };

    explicit PreviewAnswer(const QString& button) : m_seen(std::make_shared<Seen>()) {
        arm(m_seen, button, 0);
    }
    ~PreviewAnswer() { m_seen->alive = false; }
    PreviewAnswer(const PreviewAnswer&) = delete;
    PreviewAnswer& operator=(const PreviewAnswer&) = delete;

    bool shown() const { return m_seen->shown; }
    bool offeredApply() const { return m_seen->offeredApply; }
    const QStringList& lines() const { return m_seen->lines; }
    const QString& summary() const { return m_seen->summary; }

private:
    static void arm(std::shared_ptr<Seen> seen, QString button, int tries) {
        QTimer::singleShot(0, [seen, button, tries] {
            if (!seen->alive || seen->shown) return;
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->objectName().endsWith(QStringLiteral("_미리보기_창"))) {
                if (tries < 1000) arm(seen, button, tries + 1);
                return;
            }
            seen->shown = true;
            auto* list = dialog->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i) seen->lines << list->item(i)->text();
            seen->summary = dialog->findChild<QLabel*>()->text();
            QPushButton* chosen = nullptr;
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                if (b->text() == QStringLiteral("적용")) seen->offeredApply = true;
                if (b->text() == button) chosen = b;
            }
            if (!chosen) chosen = dialog->findChildren<QPushButton*>().last();  // closed all the same
            QTest::mouseClick(chosen, Qt::LeftButton);
        });
    }
    std::shared_ptr<Seen> m_seen;
};

}  // namespace testutil
