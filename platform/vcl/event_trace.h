// A hook that sees every event the class library fires (OnChange, OnClick, OnEnter, OnExit,
// OnKeyPress, OnCreate, ...), whether or not a handler is attached, just before the handler
// runs. The script runner's "trace on" prints these. Events of components that have no name
// yet (a control firing OnChange from its own constructor) are not traced: nothing could name
// them, and no handler can be attached to them at that point.
#pragma once

#include <functional>

namespace vcl {

class TComponent;

using TEventTracer = std::function<void(const TComponent& sender, const char* event_name)>;
void SetEventTracer(TEventTracer tracer);  // empty: off

}  // namespace vcl
