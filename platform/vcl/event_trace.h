// A hook that sees every event the class library fires (OnChange, OnClick, OnEnter, OnExit,
// OnKeyPress, OnCreate, ...), whether or not a handler is attached, just before the handler
// runs. The script runner's "trace on" prints these.
#pragma once

#include <functional>

namespace vcl {

class TComponent;

using TEventTracer = std::function<void(const TComponent& sender, const char* event_name)>;
void SetEventTracer(TEventTracer tracer);  // empty: off

}  // namespace vcl
