// The amount field as a Qt 6 widget: two labelled fields and the sum of both, which follows
// every change. Run it on a desktop, or with --print to see the texts the fields show without
// a screen.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <string>

#include "coinfold/amount_field_text.h"
#include "qt/amount_edit.h"
#include "rtl/locale.h"

int main(int argc, char** argv) {
  // --print needs no screen: Qt's offscreen platform, unless the environment names another.
  const bool print = argc > 1 && std::strcmp(argv[1], "--print") == 0;
  if (print && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Amounts");
  auto* form = new QFormLayout(&window);
  auto* amount = new coinfold::qt::AmountEdit;
  auto* discount = new coinfold::qt::AmountEdit;
  auto* total = new coinfold::qt::AmountEdit;
  amount->setFormat("#,##0.00;(#,##0.00)");
  total->setFormat("$#,##0.00;($#,##0.00)");
  total->setReadOnly(true);
  // Each label becomes its field's accessible name (a buddy of the field).
  form->addRow("&Amount", amount);
  form->addRow("&Discount", discount);
  form->addRow("Total", total);

  // The sum written as the number engine writes amounts (in the locale's separators).
  auto update_total = [&] {
    const std::string sum = coinfold::BalanceText(amount->numericValue(),
                                                  discount->numericValue(), rtl::LocaleSeparators());
    total->setText(QString::fromLatin1(sum.c_str()));
  };
  QObject::connect(amount, &coinfold::qt::AmountEdit::changed, update_total);
  QObject::connect(discount, &coinfold::qt::AmountEdit::changed, update_total);
  amount->setText("1548.65");
  discount->setText("-578.32");

  if (print) {
    std::printf("%s | %s | %s\n", qUtf8Printable(amount->text()), qUtf8Printable(discount->text()),
                qUtf8Printable(total->text()));
    return 0;
  }
  window.show();
  return app.exec();
}
