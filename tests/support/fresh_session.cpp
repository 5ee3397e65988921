#include "core/session.h"
#include "startup_state.h"

namespace kaltis::testing {

void start_a_fresh_session() { reset_session(); }

}  // namespace kaltis::testing
