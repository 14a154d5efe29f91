// A script's keystroke (harness::ScriptKey: the platform's virtual key, the modifiers held and
// the character typed) as Qt's input simulation takes it.
#pragma once

#include <QString>
#include <Qt>

#include "harness/script_parser.h"

namespace sample_qt {

struct QtKeystroke {
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  QString text;  // what it types; empty: nothing
};

QtKeystroke ToQtKeystroke(const harness::ScriptKey& key);

}  // namespace sample_qt
