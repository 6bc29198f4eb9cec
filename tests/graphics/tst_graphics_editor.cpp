// The graphics editor's rule of what marks the entry on show: the action table, and the state a few
// actions in a row leave.

#include <QTest>

#include "graphics/graphics_editor.h"

using graphics::Action;
using graphics::EditState;

// Runs short sequences of actions through a fresh GraphicsEditor and compares its modified flag,
// edit state and conversion flag with a table row. The same editor then gets dropFile() and
// clear(), in that order, so a row also checks how the pending file and the edits end. A separate
// test looks into kActionRules itself. The metatype declarations let Action and EditState values
// travel through the test table's columns.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(EditState)

class TstGraphicsEditor : public QObject {
    Q_OBJECT
private slots:
    void everyActionHasOneRule();
    void actions_data();
    void actions();
};

void TstGraphicsEditor::everyActionHasOneRule() {
    for (Action action : {Action::TypeItemName, Action::ChooseItemKind, Action::KeyInItemPower,
                          Action::ChooseItemSpecialty, Action::ChooseFile, Action::Convert}) {
        const auto rules =
            std::count_if(graphics::kActionRules.begin(), graphics::kActionRules.end(),
                          [action](const graphics::ActionRule& r) { return r.action == action; });
        // A missing rule counts 0 and a doubled one 2, so both fail. An action added to the enum
        // is covered here once it joins the list above.
        QCOMPARE(rules, 1);
    }
}

void TstGraphicsEditor::actions_data() {
    QTest::addColumn<QList<Action>>("actions");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<EditState>("state");
    QTest::addColumn<bool>("conversion");
    QTest::newRow("nothing") << QList<Action>{} << false << EditState::Clean << false;
    QTest::newRow("name typed") << QList<Action>{Action::TypeItemName} << true << EditState::Changed << false;
    QTest::newRow("kind chosen") << QList<Action>{Action::ChooseItemKind} << true << EditState::Changed
                                 << false;
    QTest::newRow("key in power") << QList<Action>{Action::KeyInItemPower} << true << EditState::Changed
                                  << false;
    QTest::newRow("specialty chosen")
        << QList<Action>{Action::ChooseItemSpecialty} << true << EditState::Changed << false;
    QTest::newRow("file chosen: nothing to store yet")
        << QList<Action>{Action::ChooseFile} << false << EditState::FileChosen << false;
    QTest::newRow("file converted") << QList<Action>{Action::ChooseFile, Action::Convert} << true
                                    << EditState::Changed << true;
    // The state and the modified flag are separate: the chosen file takes over the state while the
    // typed name keeps modified() true, which is what lets the edits survive a dropped file.
    QTest::newRow("a file chosen over typed fields keeps them marked")
        << QList<Action>{Action::TypeItemName, Action::ChooseFile} << true << EditState::FileChosen << false;
    QTest::newRow("a field typed after a conversion")
        << QList<Action>{Action::ChooseFile, Action::Convert, Action::KeyInItemPower} << true
        << EditState::Changed << true;
}

void TstGraphicsEditor::actions() {
    QFETCH(QList<Action>, actions);
    QFETCH(bool, modified);
    QFETCH(EditState, state);
    QFETCH(bool, conversion);
    graphics::GraphicsEditor editor;
    for (Action action : actions) editor.apply(action);
    QCOMPARE(editor.modified(), modified);
    QCOMPARE(editor.editState(), state);
    QCOMPARE(editor.holdsConversion(), conversion);

    // A save refused for an unconverted image drops the image, never the edits.
    editor.dropFile();
    QCOMPARE(editor.modified(), modified);
    // With a name typed and a file chosen the state falls from FileChosen back to Changed; with
    // just a file chosen it falls to Clean.
    QCOMPARE(editor.editState(), modified ? EditState::Changed : EditState::Clean);
    // Leaving, loading or saving the entry ends everything pending.
    editor.clear();
    QCOMPARE(editor.editState(), EditState::Clean);
    QVERIFY(!editor.modified() && !editor.holdsConversion());
}

QTEST_GUILESS_MAIN(TstGraphicsEditor)
#include "tst_graphics_editor.moc"
