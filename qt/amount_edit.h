// coinfold::qt::AmountEdit: the amount field as a Qt 6 widget, on the number engine alone.
//
// It follows the rules of the platform's TCoinfold: while it does not have the focus it shows
// its value through the display pattern (format) and paints the text in colorPositive for
// values of zero and above and in colorNegative for negative ones; when it gains the focus it
// switches to the plain number with the whole text selected; when it loses the focus the
// typed text becomes display text again. Only the characters of a signed decimal number can be
// typed; pasted or assigned text is cleaned whenever it is read. numericValue is the field's
// number, read from whatever it shows through the same cleaning and conversion as TCoinfold.
//
// Texts are Unicode here and Windows-1252 inside the engine: a character of the pattern that
// Windows-1252 lacks is shown as "?" (with a warning); in the text it is simply dropped by the
// cleaning rule, like every character that is not part of a number.
//
// Only AmountEdit::setText applies the assignment rule: QLineEdit::setText called through a
// QLineEdit pointer stores the text as given, as a user edit does.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <string>

#include "rtl/float_format.h"

namespace coinfold::qt {

class AmountEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString format READ format WRITE setFormat NOTIFY formatChanged)
  Q_PROPERTY(QColor colorPositive READ colorPositive WRITE setColorPositive NOTIFY
                 colorPositiveChanged)
  Q_PROPERTY(QColor colorNegative READ colorNegative WRITE setColorNegative NOTIFY
                 colorNegativeChanged)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed USER true)
  Q_PROPERTY(double numericValue READ numericValue NOTIFY changed)

 public:
  // The pattern a new field starts with.
  static constexpr const char* kDefaultFormat = "0.00;(0.00)";

  explicit AmountEdit(QWidget* parent = nullptr);

  // The display pattern; every assignment reformats the shown value, also an unchanged one.
  // Only the first 255 characters are kept.
  QString format() const { return format_; }
  void setFormat(const QString& format);

  // The colours of values >= 0 and < 0; every assignment recolours the text at once.
  QColor colorPositive() const { return color_positive_; }
  void setColorPositive(const QColor& color);
  QColor colorNegative() const { return color_negative_; }
  void setColorNegative(const QColor& color);

  // The text assignment: unless the field has the input focus the text is cleaned, read and
  // shown under the pattern; then the colour follows its sign. Nothing at all happens when
  // TEXT equals the current text; otherwise changed() fires once.
  void setText(const QString& text);

  // The value of whatever the field shows at this moment (its first 255 characters), read
  // through the amount-text rules and rounded to a double.
  double numericValue() const;

  // The colour the text is painted in now (the palette's text colour).
  QColor textColor() const;

  // Called with each typed character before the filter (BackSpace, Return, Escape, Ctrl+V's
  // character 22 and the others included); it may change the character, and what it leaves is
  // what the filter judges. QChar() discards the keystroke.
  using KeyPressHandler = std::function<void(QChar& key)>;
  void setKeyPressHandler(KeyPressHandler handler) { key_press_handler_ = std::move(handler); }

  // The locale separators all fields use, read as the platform reads them: from the profile
  // PROFILE_PATH, else the environment variable COINFOLD_PROFILE, else the POSIX locale
  // (LC_NUMERIC), else "." and ",". Complaints about refused separators go to qWarning. Call
  // it before the first field is made to give a profile; otherwise the first field loads the
  // locale without one.
  static void loadLocale(const QString& profile_path = QString());

 signals:
  // The text changed: by an assignment whose text differs from the current one (compared
  // before it is formatted), including the field's own on focus changes, or by the user.
  void changed();
  void formatChanged(const QString& format);
  void colorPositiveChanged(const QColor& color);
  void colorNegativeChanged(const QColor& color);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  QString format_;
  rtl::FloatPattern pattern_{""};  // format_ compiled, in Windows-1252
  QColor color_positive_;
  QColor color_negative_;
  KeyPressHandler key_press_handler_;
  // Between focus gained and focus lost; a focus change to another window or a popup menu
  // (which return the focus to the field) does not end it.
  bool editing_ = false;

  // Stores TEXT in the line edit with the caret at its start, as the edit window does.
  void storeText(const QString& text);
  // Sets the text colour by the sign of the value of the current text.
  void applySignColor();
  // The accessible description: the amount with its sign in words.
  void updateAccessibleDescription();
  // The typed character after the key-press handler and the filter; QChar() when refused.
  QChar filterTypedCharacter(QChar typed);
};

}  // namespace coinfold::qt
