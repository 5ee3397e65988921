/*
 * One static session, built on first use; a reset assigns in place.
 */
#include "core/session.h"

namespace kaltis {

Session& session() {
    static Session state;
    return state;
}

void reset_session() { session() = Session{}; }

}  // namespace kaltis
