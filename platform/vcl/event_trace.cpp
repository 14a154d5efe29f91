/*
 * Keeps one tracer for the whole program, which SetEventTracer replaces and TraceEvent calls for
 * senders that have a name.
 */
#include "vcl/event_trace.h"

#include "vcl/component.h"
#include "vcl/control.h"

namespace vcl {

namespace {
TEventTracer& Tracer() {
  // Constructed on first use, so it exists whenever it is asked for.
  static TEventTracer tracer;
  return tracer;
}
}  // namespace

void SetEventTracer(TEventTracer tracer) {
  Tracer() = std::move(tracer);
}

void TraceEvent(const TComponent& sender, const char* event_name) {
  if (Tracer() && !sender.Name().empty()) Tracer()(sender, event_name);
}

}  // namespace vcl
