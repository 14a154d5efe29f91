// "trace on": a line "event NAME.EVENT" on standard output for each event the form's controls
// fire, named as the platform's sample names them: OnChange, OnClick, OnEnter, OnExit,
// OnKeyPress, OnCreate.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace sample_qt {

class TForm1;

class EventTrace : public QObject {
 public:
  void SetOn(bool on) { on_ = on; }
  // Prints the event when the trace is on.
  void Event(const QObject* sender, const char* event_name) const;
  // Watches the focus, keys and clicks of FORM's controls.
  void Watch(TForm1& form);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool on_ = false;
  QObject* list_viewport_ = nullptr;
  // The control that last gained the focus: a focus that only returns to it (from another
  // window or a popup menu) is no new OnEnter.
  QPointer<QWidget> entered_;
};

}  // namespace sample_qt
