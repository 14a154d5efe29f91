// The class library in one include.
#pragma once

#include "vcl/application.h"
#include "vcl/button.h"
#include "vcl/class_builder.h"
#include "vcl/class_registry.h"
#include "vcl/custom_edit.h"
#include "vcl/edit.h"
#include "vcl/event_trace.h"
#include "vcl/font.h"
#include "vcl/form.h"
#include "vcl/form_reader.h"
#include "vcl/icon.h"
#include "vcl/label.h"
#include "vcl/list_box.h"
#include "vcl/published.h"
#include "vcl/screen.h"
#include "vcl/strings.h"
