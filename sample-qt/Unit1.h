// TForm1 in Qt: the sample's main window with the Qt amount field, the same controls at the
// same places, and the same handlers: Balance follows Amount plus Discount, and each "Show
// Properties" button lists one field under a banner.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>

#include "qt/amount_edit.h"

namespace sample_qt {

struct FormSettings {
  // Pixels per inch of the screen; the form is recorded at 120.
  int pixels_per_inch = 120;
  // Qt's device pixels per layout pixel on that screen (its high-DPI scaling).
  double device_pixel_ratio = 1.0;
  // The screen FormCreate centres the window on.
  int screen_width = 640, screen_height = 480;
};

class TForm1 : public QWidget {
 public:
  // The window as its description gives it, loaded; FormCreate has not run yet. ON_CHANGE is
  // called first whenever a field fires its change signal (the event trace).
  TForm1(const FormSettings& settings, std::function<void(QObject*)> on_change);

  // The form's OnCreate: centres the window and sets the first values.
  void FormCreate();

  // The recorded outer size and the position FormCreate gives (the state dump reports these).
  int FormLeft() const { return left_; }
  int FormTop() const { return top_; }
  static constexpr int kWidth = 610, kHeight = 377;

  // In creation order.
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  coinfold::qt::AmountEdit* Coinfold1;
  coinfold::qt::AmountEdit* Coinfold2;
  coinfold::qt::AmountEdit* Coinfold3;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QListWidget* ListBox1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  FormSettings settings_;
  double scale_ = 1.0;
  std::function<void(QObject*)> on_change_;
  int left_ = 0, top_ = 0;

  int Scaled(int pixels) const;
  QFont SystemFont(int height, bool bold) const;
  QLabel* MakeLabel(const char* name, const char* caption, int left, int top, int width, int height);
  coinfold::qt::AmountEdit* MakeField(const char* name, const char* format, int top,
                                      bool read_only, void (TForm1::*handler)());
  void TellChange(QObject* field);
  QPushButton* MakeButton(const char* name, int top);

  void Coinfold1Change();
  void Coinfold2Change();
  void Coinfold3Change();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void UpdateBalance();
  void ListProperties(const coinfold::qt::AmountEdit& field, const QString& banner);
};

// A QColor as the platform's TColor (red in the low byte).
int ToTColor(const QColor& color);

}  // namespace sample_qt
