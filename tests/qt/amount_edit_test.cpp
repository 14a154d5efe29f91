// The Qt amount field on the offscreen platform: a window with a labelled field and a plain
// line edit to move the focus to, driven with QTest's key and mouse events.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "qt/amount_edit.h"

namespace {

using coinfold::qt::AmountEdit;

// Gives each test a fresh, active window in which the amount field does not have the focus. Tests
// move the focus with Enter and Leave, since the field shows its plain number while being edited
// and its display text otherwise.
class AmountEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    label_ = new QLabel("Amount", window_.get());
    field_ = new AmountEdit(window_.get());
    other_ = new QLineEdit(window_.get());
    // The buddy link is what later gives the field its accessible name.
    label_->setBuddy(field_);
    layout->addWidget(label_);
    layout->addWidget(field_);
    layout->addWidget(other_);
    window_->show();
    window_->activateWindow();
    // Focus only settles in an active window, so without this wait the focus checks in Enter and
    // Leave could fail at random.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Puts the focus elsewhere, so that a test's first assignments are formatted and its first
    // Enter is a real change of focus.
    other_->setFocus(Qt::OtherFocusReason);
  }

  // Arrives as the Tab key would, so the whole text of an editable field is selected and the next
  // typed character replaces it. A failed assertion here leaves only this helper, not the test.
  void Enter() {
    field_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field_->hasFocus());
  }
  void Leave() {
    other_->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(field_->hasFocus());
  }
  // Sends the keys straight to the field, one click per Latin-1 character, so each passes the
  // field's own key handling.
  void Type(const char* text) { QTest::keyClicks(field_, QString::fromLatin1(text)); }

  // Owns the three widgets below through Qt's parent links, so those pointers must not be deleted
  // and are valid only as long as the window.
  std::unique_ptr<QWidget> window_;
  QLabel* label_ = nullptr;
  AmountEdit* field_ = nullptr;
  QLineEdit* other_ = nullptr;
};

// Makes the field's locale that of a profile with these separators for one test.
class ProfileLocale {
 public:
  // The file is closed before loading so that its contents are on disk when it is read by name.
  ProfileLocale(char decimal, char thousands) {
    file_.open();
    file_.write(QByteArray("[intl]\nsDecimal=") + decimal + "\nsThousand=" + thousands + "\n");
    file_.close();
    AmountEdit::loadLocale(file_.fileName());
  }
  // The locale is set on the class, not on one field, so without this the separators would carry
  // over into the tests that follow.
  ~ProfileLocale() { Restore(); }
  // Loads a point for decimals and a comma for thousands, the separators the other tests expect.
  static void Restore() {
    QTemporaryFile plain;
    plain.open();
    plain.write("[intl]\nsDecimal=.\nsThousand=,\n");
    plain.close();
    AmountEdit::loadLocale(plain.fileName());
  }

 private:
  QTemporaryFile file_;
};

TEST_F(AmountEditTest, StartsAtZeroUnderTheDefaultPatternRightAlignedInBlack) {
  EXPECT_EQ(field_->text(), "0.00");
  EXPECT_EQ(field_->format(), AmountEdit::kDefaultFormat);
  EXPECT_TRUE(field_->alignment() & Qt::AlignRight);
  EXPECT_EQ(field_->textColor(), QColor(Qt::black));
  EXPECT_EQ(field_->colorNegative(), QColor(Qt::red));
}

TEST_F(AmountEditTest, AssignmentsWhileUnfocusedShowTheDisplayTextColouredBySign) {
  struct Case {
    const char* format;
    const char* text;
    const char* shown;
    bool negative;
  };
  // Text without a number, such as "abc" or a lone minus, counts as zero. 2.675 has no exact
  // double and the nearest lies just below it, so rounding the double would give 2.67. -0.004
  // rounds to 0.00 and therefore stays black.
  const Case cases[] = {
      {"#,##0.00;(#,##0.00)", "1234.5", "1,234.50", false},
      {"0.00;(0.00)", "abc", "0.00", false},
      {"0.00;(0.00)", "-578.32", "(578.32)", true},
      {"$#,##0.00;($#,##0.00)", "($1,234.00)", "($1,234.00)", true},
      // The typed digits are rounded, not the binary double.
      {"0.00;(0.00)", "2.675", "2.68", false},
      // The colour follows the value of the text shown, which is zero.
      {"0.00;(0.00)", "-0.004", "0.00", false},
      {"0.00;(0.00)", "-", "0.00", false},
  };
  for (const Case& c : cases) {
    // The pattern is set first so that the text is formatted under it; the same field serves all
    // cases and still holds the previous amount at this point.
    field_->setFormat(c.format);
    field_->setText(c.text);
    EXPECT_EQ(field_->text(), c.shown) << c.format << " " << c.text;
    EXPECT_EQ(field_->textColor(), c.negative ? QColor(Qt::red) : QColor(Qt::black))
        << c.format << " " << c.text;
  }
}

TEST_F(AmountEditTest, NumericValueReadsWhateverTheFieldShows) {
  field_->setText("1548.65");
  EXPECT_EQ(field_->numericValue(), 1548.65);
  Enter();
  // End drops the selection made on entry, so the 5 is appended instead of replacing the amount.
  QTest::keyClick(field_, Qt::Key_End);
  Type("5");
  EXPECT_EQ(field_->text(), "1548.655");
  EXPECT_EQ(field_->numericValue(), 1548.655);
  QTest::keyClick(field_, Qt::Key_A, Qt::ControlModifier);  // refused: Ctrl+A types 1
  field_->selectAll();
  Type("-");
  // Negative zero compares equal to zero, so only the sign bit can show the difference.
  EXPECT_TRUE(std::signbit(field_->numericValue())) << "a lone minus reads as negative zero";
}

TEST_F(AmountEditTest, FocusShowsThePlainNumberAllSelectedAndLeavingTheDisplayText) {
  field_->setFormat("#,##0.00;(#,##0.00)");
  field_->setText("-1234.5");
  ASSERT_EQ(field_->text(), "(1,234.50)");
  // The spy starts after the assignments, so the two signals counted below are the switch to the
  // plain number and the switch back.
  QSignalSpy changed(field_, &AmountEdit::changed);
  Enter();
  EXPECT_EQ(field_->text(), "-1234.5");
  EXPECT_EQ(field_->selectedText(), "-1234.5");
  Leave();
  EXPECT_EQ(field_->text(), "(1,234.50)");
  EXPECT_EQ(field_->selectedText(), "");
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(AmountEditTest, AReadOnlyFieldKeepsItsTextAndSelectsNothingOnFocus) {
  field_->setFormat("$#,##0.00;($#,##0.00)");
  field_->setText("970.33");
  field_->setReadOnly(true);
  QSignalSpy changed(field_, &AmountEdit::changed);
  Enter();
  EXPECT_EQ(field_->text(), "$970.33");
  EXPECT_FALSE(field_->hasSelectedText());
  Leave();
  EXPECT_EQ(changed.count(), 0) << "nothing was assigned while it had the focus";

  Enter();
  // The spy still stands at 0 here. This assignment gives the first signal, and formatting "-12"
  // as "($12.00)" on leaving gives the second.
  field_->setText("-12");  // kept bare while focused, but recoloured at once
  EXPECT_EQ(field_->text(), "-12");
  EXPECT_EQ(field_->textColor(), QColor(Qt::red));
  Leave();
  EXPECT_EQ(field_->text(), "($12.00)");
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(AmountEditTest, TypingNeverRecoloursOnlyLeavingDoes) {
  field_->setText("5");
  Enter();
  // Replaces the selected "5". The text is negative while typed, but it rounds to 0.00 on leaving,
  // so red never appears.
  Type("-0.004");
  EXPECT_EQ(field_->text(), "-0.004");
  EXPECT_EQ(field_->textColor(), QColor(Qt::black));
  Leave();
  EXPECT_EQ(field_->text(), "0.00");
  EXPECT_EQ(field_->textColor(), QColor(Qt::black)) << "the value shown is zero";

  Enter();
  Type("-5");
  EXPECT_EQ(field_->textColor(), QColor(Qt::black));
  Leave();
  EXPECT_EQ(field_->text(), "(5.00)");
  EXPECT_EQ(field_->textColor(), QColor(Qt::red));
}

TEST_F(AmountEditTest, ChangedFiresOnlyWhenTheAssignedTextDiffersBeforeFormatting) {
  field_->setFormat("$#,##0.00;($#,##0.00)");
  ASSERT_EQ(field_->text(), "$0.00");
  QSignalSpy changed(field_, &AmountEdit::changed);
  // Equal to the text already shown, so there is no signal.
  field_->setText("$0.00");
  EXPECT_EQ(changed.count(), 0);
  field_->setText("0");  // differs from "$0.00", although the display stays the same
  EXPECT_EQ(field_->text(), "$0.00");
  EXPECT_EQ(changed.count(), 1);

  Enter();
  // Entering can itself change the text and fire, so the count starts again. The 7 replaces the
  // selected text and still counts as a single change.
  changed.clear();
  Type("7a");  // one change for the digit, none for the refused letter
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(AmountEditTest, OnlyTheCharactersOfASignedDecimalNumberCanBeTyped) {
  Enter();
  field_->clear();
  // Only the letter is dropped; both points stay.
  Type("1a2.5.");
  EXPECT_EQ(field_->text(), "12.5.") << "a second separator is left to the cleaning rule";
  // None of these is accepted, not even the comma, which is the thousands separator in this
  // locale.
  Type("($+ ,E");
  QTest::keyClick(field_, Qt::Key_Return);
  EXPECT_EQ(field_->text(), "12.5.");
  // Makes "12.5.-", from which the two Backspaces take the minus and the second point. Backspace
  // is an editing key and must get past the character filter.
  Type("-");
  QTest::keyClick(field_, Qt::Key_Backspace);
  QTest::keyClick(field_, Qt::Key_Backspace);
  EXPECT_EQ(field_->text(), "12.5");
  QTest::keyClick(field_, Qt::Key_Home);
  Type("-");
  EXPECT_EQ(field_->text(), "-12.5") << "a minus is accepted anywhere";
}

// Left or Right alone ends a selection at that edge of it, wherever the caret stood, as the
// platform's field does; with Shift they still extend it.
TEST_F(AmountEditTest, LeftAndRightEndASelectionAtItsEdge) {
  field_->setText("1548.65");
  const struct {
    int from, to;  // the selection, the caret at TO
    Qt::Key key;
    int caret;
  } cases[] = {{0, 7, Qt::Key_Left, 0},  {0, 7, Qt::Key_Right, 7}, {7, 5, Qt::Key_Left, 5},
               {7, 5, Qt::Key_Right, 7}, {0, 2, Qt::Key_Left, 0},  {0, 2, Qt::Key_Right, 2}};
  Enter();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << " key " << c.key);
    // A negative length selects backwards: from 7 to 5 is a length of -2, which marks the last two
    // characters with the caret at 5. Right must then go to 7, the far edge, and not one step on
    // from the caret.
    field_->setSelection(c.from, c.to - c.from);
    QTest::keyClick(field_, c.key);
    EXPECT_EQ(field_->cursorPosition(), c.caret);
    EXPECT_FALSE(field_->hasSelectedText());
  }
  // Shift+Right grows the selection from two characters to three, "154".
  field_->setSelection(0, 2);
  QTest::keyClick(field_, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(field_->selectedText(), "154");
  field_->deselect();
  field_->setCursorPosition(3);
  QTest::keyClick(field_, Qt::Key_Left);
  EXPECT_EQ(field_->cursorPosition(), 2) << "without a selection the caret steps as usual";
}

TEST_F(AmountEditTest, TextAnInputMethodCommitsPassesTheSameFilter) {
  Enter();
  field_->clear();
  // Committed text arrives without key presses, so a filter on keys alone would miss it. The
  // letter, the euro sign and the space are dropped and the rest is kept, instead of the whole
  // string being refused.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("1a-€2 "));
  QApplication::sendEvent(field_, &commit);
  EXPECT_EQ(field_->text(), "1-2");
}

TEST_F(AmountEditTest, TheKeyPressHandlerRunsBeforeTheFilter) {
  QString seen;
  // The handler gets the key by reference and may replace it, and a null character swallows it.
  // Typing "x7q1" thus becomes 7, a refused x, nothing, and 1, which leaves "71". The text in seen
  // is recorded before each replacement.
  field_->setKeyPressHandler([&seen](QChar& key) {
    seen += key;
    if (key == u'x') key = u'7';
    else if (key == u'7') key = u'x';
    else if (key == u'q') key = QChar();
  });
  Enter();
  field_->clear();
  Type("x7q1");
  EXPECT_EQ(field_->text(), "71");
  QTest::keyClick(field_, Qt::Key_Return);
  EXPECT_EQ(seen, QString("x7q1\r"));
}

TEST_F(AmountEditTest, ReturnAndEscapeGoOnToTheWindowAroundTheField) {
  struct KeyWatcher : QObject {
    QList<int> keys;
    // Returning false only watches and lets the event carry on. Qt hands a key press to the parent
    // when the widget ignores it, so the window sees just the keys the field passes on. The
    // refused letter A is not among them.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
      return false;
    }
  } watcher;
  window_->installEventFilter(&watcher);
  Enter();
  QTest::keyClick(field_, Qt::Key_Return);
  QTest::keyClick(field_, Qt::Key_Escape);
  QTest::keyClick(field_, Qt::Key_A);
  EXPECT_EQ(watcher.keys, (QList<int>{Qt::Key_Return, Qt::Key_Escape}));
}

TEST_F(AmountEditTest, PastedAmountsAreCleanedWhenReadAndFormattedOnLeaving) {
  field_->setFormat("#,##0.00;(#,##0.00)");
  struct Case {
    const char* pasted;
    double value;
    const char* shown;
    bool negative;
  };
  for (const Case& c : {Case{"$1,234.00", 1234, "1,234.00", false},
                        Case{"(1,234.00)", -1234, "(1,234.00)", true}}) {
    Enter();
    QApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field_->selectedText(), field_->text()) << "Ctrl+V types 22, which is refused";
    // The refused Ctrl+V left everything selected, so this paste replaces the whole text. It skips
    // the typing filter, which is why the dollar sign, commas and parentheses get in.
    QTest::keyClick(field_, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(field_->text(), c.pasted);
    EXPECT_EQ(field_->numericValue(), c.value);
    // Black even for the negative amount, because the case before it left a positive one behind;
    // red comes only on leaving.
    EXPECT_EQ(field_->textColor(), QColor(Qt::black)) << "pasting does not recolour";
    Leave();
    EXPECT_EQ(field_->text(), c.shown);
    EXPECT_EQ(field_->textColor(), c.negative ? QColor(Qt::red) : QColor(Qt::black));
  }
}

TEST_F(AmountEditTest, ADecimalCommaFromTheProfileIsTypedReadAndShown) {
  ProfileLocale comma(',', '.');
  field_->setFormat("#,##0.00;(#,##0.00)");
  // With these separators the points only group digits and are dropped, so this reads as 1548.65.
  field_->setText("1.548,65");
  EXPECT_EQ(field_->text(), "1.548,65");
  EXPECT_EQ(field_->numericValue(), 1548.65);
  field_->setText("1,548.65");
  EXPECT_EQ(field_->text(), "1,55") << "read as 1.54865";
  Enter();
  field_->clear();
  // The point is refused here, as the comma is under the usual locale, which leaves "25,75".
  Type("2.5,75");
  EXPECT_EQ(field_->text(), "25,75");
  Leave();
  EXPECT_EQ(field_->text(), "25,75");
}

TEST_F(AmountEditTest, FormatAndColourAssignmentsReformatAndRecolourAtOnce) {
  field_->setText("-3");
  QSignalSpy format_changed(field_, &AmountEdit::formatChanged);
  field_->setFormat("0.0;(0.0)");
  EXPECT_EQ(field_->text(), "(3.0)");
  field_->setFormat("0.0;(0.0)");
  EXPECT_EQ(format_changed.count(), 1) << "the signal tells only of a new pattern";
  field_->setColorNegative(Qt::blue);
  EXPECT_EQ(field_->textColor(), QColor(Qt::blue));
  // The amount is still -3, so a new positive colour must not show.
  field_->setColorPositive(Qt::darkGreen);
  EXPECT_EQ(field_->textColor(), QColor(Qt::blue));
}

TEST_F(AmountEditTest, TheAccessibleNameIsTheLabelAndTheDescriptionSaysTheSign) {
  field_->setText("-578.32");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field_);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Amount");
  // The description gives the plain number with its sign in words, not the parentheses of the
  // display; a positive amount gets no such word.
  EXPECT_EQ(accessible->text(QAccessible::Description), "-578.32, negative");
  field_->setText("970.33");
  EXPECT_EQ(accessible->text(QAccessible::Description), "970.33");
}

TEST_F(AmountEditTest, ThePropertiesWorkThroughQtsPropertySystem) {
  // setProperty returns true only for a property the class declares, so a misspelt or missing one
  // fails here.
  EXPECT_TRUE(field_->setProperty("format", "#,##0"));
  EXPECT_TRUE(field_->setProperty("text", "1548.65"));
  EXPECT_EQ(field_->property("text").toString(), "1,549");
  // The value is read from the rounded text on show, so it is 1549 and not the 1548.65 assigned.
  EXPECT_EQ(field_->property("numericValue").toDouble(), 1549.0);
  EXPECT_EQ(field_->property("colorNegative").value<QColor>(), QColor(Qt::red));
}

}  // namespace

int main(int argc, char** argv) {
  // The tests never need a screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Reads the platform variable while being built, so that must be set first. It has to exist
  // before a test creates a widget and stay until the last one has run.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
