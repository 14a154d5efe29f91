/*
 * Turns the Qt events and signals of the form's controls into printed trace lines. Watch needs the
 * controls already built; after it, focus changes, list clicks and keys outside the amount fields
 * come through eventFilter, while field keys and button clicks come through callbacks. The filter
 * always returns false, so tracing takes no event from a control.
 */
#include "sample-qt/event_trace.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <cstdio>

#include "sample-qt/Unit1.h"

namespace sample_qt {

void EventTrace::Event(const QObject* sender, const char* event_name) const {
  if (!on_) return;
  std::printf("event %s.%s\n", qUtf8Printable(sender->objectName()), event_name);
  // Flushed line by line so that a reader on a pipe gets each event as it happens.
  std::fflush(stdout);
}

void EventTrace::Watch(TForm1& form) {
  for (QWidget* control : std::initializer_list<QWidget*>{
           form.Coinfold1, form.Coinfold2, form.Coinfold3, form.Button1, form.Button2,
           form.Button3, form.ListBox1})
    control->installEventFilter(this);
  for (coinfold::qt::AmountEdit* field : {form.Coinfold1, form.Coinfold2, form.Coinfold3})
    field->setKeyPressHandler([this, field](QChar&) { Event(field, "OnKeyPress"); });
  for (QPushButton* button : {form.Button1, form.Button2, form.Button3})
    connect(button, &QPushButton::clicked, this, [this, button] { Event(button, "OnClick"); });
  // A list's mouse events arrive at its viewport, so clicks need a filter there; the name printed
  // is the parent list's.
  list_viewport_ = form.ListBox1->viewport();
  list_viewport_->installEventFilter(this);
}

bool EventTrace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_viewport_) {
    if (event->type() == QEvent::MouseButtonRelease) Event(watched->parent(), "OnClick");
    return false;
  }
  auto* control = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (entered_ != control) {
        entered_ = control;
        Event(control, "OnEnter");
      }
      break;
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Switching windows or opening a popup keeps entered_ set: leaving Button1 by Alt+Tab and
      // returning prints neither OnExit nor a second OnEnter.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
          entered_ == control) {
        entered_ = nullptr;
        Event(control, "OnExit");
      }
      break;
    }
    case QEvent::KeyPress: {
      // The fields tell of their keys themselves (after the dialog keys are sorted out).
      if (qobject_cast<coinfold::qt::AmountEdit*>(control)) break;
      const auto* key = static_cast<QKeyEvent*>(event);
      // Tab, and Return on a button (which clicks it), are the form's dialog keys: no
      // character reaches the control.
      const bool plain_return =
          (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      const bool dialog_key = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                              (plain_return && qobject_cast<QPushButton*>(control));
      // Keys without text, such as Shift or the arrows, print nothing.
      if (!key->text().isEmpty() && !dialog_key) Event(control, "OnKeyPress");
      break;
    }
    default:
      break;
  }
  return false;
}

}  // namespace sample_qt
