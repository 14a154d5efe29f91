#include "sample-qt/Unit1.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>
#include <array>
#include <string>

#include "coinfold/amount_field_text.h"
#include "qt/engine_text.h"
#include "rtl/color.h"
#include "rtl/extended.h"
#include "rtl/float_format.h"
#include "rtl/locale.h"
#include "sample-qt/icon_data.h"  // kIconHex: the icon of the sample's form description

namespace sample_qt {
namespace {

using coinfold::qt::AmountEdit;

// Each heading is 26 characters, so that every value starts in column 27 of the fixed-pitch
// list.
constexpr std::size_t kHeadingLength = 26;
constexpr std::array<const char*, 5> kHeadings = {
    "   ColorNegative          ", "   ColorPositive          ", "   Format                 ",
    "   NumericValue           ", "   Text                   "};
static_assert(std::char_traits<char>::length(kHeadings[0]) == kHeadingLength);
static_assert(std::char_traits<char>::length(kHeadings[4]) == kHeadingLength);
// A list item holds at most 255 characters.
constexpr qsizetype kItemLimit = 255;

// The 16 colours of the icon's palette (0xRRGGBB).
constexpr std::array<QRgb, 16> kIconPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// 32 x 32 pixels, two to a byte (left one in the high nibble), rows top to bottom.
QIcon FormIcon() {
  constexpr int kSize = 32;
  const std::string_view hex = kIconHex;
  if (hex.size() != kSize * kSize) return QIcon();
  QImage image(kSize, kSize, QImage::Format_RGB32);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const char c = hex[std::size_t(y * kSize + x)];
      const int index = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      image.setPixel(x, y, 0xFF000000u | kIconPalette[std::size_t(index & 15)]);
    }
  return QIcon(QPixmap::fromImage(image));
}

// A push button that takes the keys as the platform's buttons do: Return (Shift allowed, not
// Ctrl or Alt) clicks the focused one, as the form's dialog keys give it, and the arrow keys
// leave the focus where it is (Qt's buttons would move it on).
class FormButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
          click();
          return;
        }
        break;
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
        event->ignore();
        return;
      default:
        break;
    }
    QPushButton::keyPressEvent(event);
  }
};

QString GeneralFormat(double value) {
  return coinfold::qt::FromEngineText(rtl::FloatToStr(rtl::Extended::FromDouble(value)));
}

// A start amount written with the locale's decimal separator, so that it means the same
// amount under a decimal comma.
QString StartAmount(const char* whole, const char* cents) {
  return QString::fromLatin1(whole) +
         coinfold::qt::FromEngineText(std::string(1, rtl::DecimalSeparator)) +
         QString::fromLatin1(cents);
}

QString ColorText(const QColor& color) {
  return QString::fromStdString(rtl::ColorToString(ToTColor(color)));
}

}  // namespace

int ToTColor(const QColor& color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int TForm1::Scaled(int pixels) const {
  return qRound(pixels * scale_);
}

// The description's "System" face: a bold sans, HEIGHT pixels without internal leading.
QFont TForm1::SystemFont(int height, bool bold) const {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(Scaled(height));
  font.setBold(bold);
  return font;
}

QLabel* TForm1::MakeLabel(const char* name, const char* caption, int left, int top, int width,
                          int height) {
  auto* label = new QLabel(QString::fromLatin1(caption), this);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  return label;
}

AmountEdit* TForm1::MakeField(const char* name, const char* format, int top, bool read_only,
                              void (TForm1::*handler)()) {
  auto* field = new AmountEdit(this);
  field->setObjectName(QString::fromLatin1(name));
  // The description gives the change handler after the text: until then a change is only
  // traced.
  const QMetaObject::Connection trace_only =
      connect(field, &AmountEdit::changed, this, [this, field] { TellChange(field); });
  field->setGeometry(Scaled(125), Scaled(top), Scaled(185), Scaled(30));
  field->setFont(SystemFont(17, true));
  field->setFormat(QString::fromLatin1(format));
  field->setReadOnly(read_only);
  field->setText(QString::fromLatin1(name));  // leaves only the digit: "1.00", "$3.00"
  disconnect(trace_only);
  connect(field, &AmountEdit::changed, this, [this, field, handler] {
    TellChange(field);
    (this->*handler)();
  });
  return field;
}

void TForm1::TellChange(QObject* field) {
  if (on_change_) on_change_(field);
}

QPushButton* TForm1::MakeButton(const char* name, int top) {
  auto* button = new FormButton(QStringLiteral("Show Properties"), this);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(Scaled(341), Scaled(top), Scaled(228), Scaled(28));
  return button;
}

TForm1::TForm1(const FormSettings& settings, std::function<void(QObject*)> on_change)
    : settings_(settings),
      scale_(settings.pixels_per_inch / 120.0 / settings.device_pixel_ratio),
      on_change_(std::move(on_change)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Coinfold Cumstom Component Sample"));
  setWindowIcon(FormIcon());
  setFont(SystemFont(18, true));
  // 610 x 377 outside, in screen pixels whatever the scaling; the client area inside the
  // platform's default frame.
  resize(qRound(602 / settings.device_pixel_ratio), qRound(349 / settings.device_pixel_ratio));
  left_ = 127;
  top_ = 124;
  move(left_, top_);

  Label1 = MakeLabel("Label1", "Amount", 0, 21, 105, 30);
  Label2 = MakeLabel("Label2", "Discount", 0, 61, 106, 30);
  Label3 = MakeLabel("Label3", "Balance", 0, 101, 106, 30);
  Label4 = MakeLabel("Label4", "Label4", 33, 144, 536, 34);
  Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label4->setFont(SystemFont(17, true));
  Label4->setAutoFillBackground(true);
  QPalette banner = Label4->palette();
  banner.setColor(QPalette::Window, Qt::blue);
  banner.setColor(QPalette::WindowText, Qt::white);
  Label4->setPalette(banner);

  Coinfold1 = MakeField("Coinfold1", "#,##0.00;(#,##0.00)", 23, false, &TForm1::Coinfold1Change);
  Coinfold2 = MakeField("Coinfold2", "0.00;(0.00)", 63, false, &TForm1::Coinfold2Change);
  Coinfold3 = MakeField("Coinfold3", "$#,##0.00;($#,##0.00)", 103, true, &TForm1::Coinfold3Change);

  Button1 = MakeButton("Button1", 21);
  Button2 = MakeButton("Button2", 61);
  Button3 = MakeButton("Button3", 101);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(Scaled(33), Scaled(168), Scaled(536), Scaled(153));
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(Scaled(17));
  mono.setBold(true);
  ListBox1->setFont(mono);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setUniformItemSizes(true);
  // The banner overlaps the top of the list.
  Label4->raise();

  // Tab order as the description gives it; the focus starts on the first button.
  for (QWidget* label : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                         static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
    label->setFocusPolicy(Qt::NoFocus);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Coinfold1);
  setTabOrder(Coinfold1, Coinfold2);
  setTabOrder(Coinfold2, Coinfold3);
  setTabOrder(Coinfold3, ListBox1);
  Button1->setFocus(Qt::OtherFocusReason);

  // Loading complete: every field shows zero under its own pattern.
  for (AmountEdit* field : {Coinfold1, Coinfold2, Coinfold3}) field->setText(QStringLiteral("0"));
}

void TForm1::FormCreate() {
  // Each half is truncated on its own before the subtraction.
  left_ = settings_.screen_width / 2 - kWidth / 2;
  top_ = settings_.screen_height / 2 - kHeight / 2;
  move(left_, top_);
  Coinfold1->setText(StartAmount("1548", "65"));
  Coinfold2->setText(StartAmount("-578", "32"));
  UpdateBalance();
  Label4->setText(QString());
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Alt+F4 closes the window on every platform, also where no window manager gives it.
  if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm1::UpdateBalance() {
  // The sum, added in extended precision, written out in full: "1E15" would read back as 115.
  Coinfold3->setText(coinfold::qt::FromEngineText(coinfold::BalanceText(
      Coinfold1->numericValue(), Coinfold2->numericValue(), rtl::LocaleSeparators())));
}

void TForm1::Coinfold1Change() { UpdateBalance(); }
void TForm1::Coinfold2Change() { UpdateBalance(); }

void TForm1::Coinfold3Change() {
  Label4->setText(QString());
  ListBox1->clear();
}

void TForm1::ListProperties(const AmountEdit& field, const QString& banner) {
  Label4->setText(banner);
  ListBox1->clear();
  const QString values[] = {ColorText(field.colorNegative()), ColorText(field.colorPositive()),
                            field.format(), GeneralFormat(field.numericValue()), field.text()};
  for (std::size_t i = 0; i < kHeadings.size(); ++i) {
    auto* item = new QListWidgetItem((QString::fromLatin1(kHeadings[i]) + values[i]).left(kItemLimit));
    item->setSizeHint(QSize(0, Scaled(20)));
    ListBox1->addItem(item);
  }
}

void TForm1::Button1Click() { ListProperties(*Coinfold1, QStringLiteral("Amount - Coinfold1")); }
void TForm1::Button2Click() { ListProperties(*Coinfold2, QStringLiteral("Discount - Coinfold2")); }
void TForm1::Button3Click() { ListProperties(*Coinfold3, QStringLiteral("Balance - Coinfold3")); }

}  // namespace sample_qt
