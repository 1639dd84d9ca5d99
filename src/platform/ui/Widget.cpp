/*
 * Registers color and raycastTarget with reflection under their own names.
 */
#include "platform/ui/Widget.h"

#include "platform/engine/Reflection.h"

namespace dv {

DV_COMPONENT(Widget) { type.Field("color", &Widget::color).Field("raycastTarget", &Widget::raycastTarget); }

}  // namespace dv
