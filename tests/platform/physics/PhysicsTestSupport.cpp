/*
 * Gives the ContactLog component its DV_COMPONENT definition, with an empty body.
 */
#include "PhysicsTestSupport.h"

#include "platform/engine/Reflection.h"

namespace dv::test {

DV_COMPONENT(ContactLog) {}

}  // namespace dv::test
