#include "core/session.h"
#include "startup_state.h"

namespace kaltis::testing {

// The size start-up saved stays: the window springs back to it whatever a
// test did.
void start_a_fresh_session() {
    const SavedSize kept = session().saved_size;
    reset_session();
    session().saved_size = kept;
}

}  // namespace kaltis::testing
