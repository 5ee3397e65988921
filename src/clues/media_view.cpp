#include "clues/media_view.h"

namespace kaltis {

// PLACEHOLDER until the media view exists: nothing can be shown yet, so there
// is nothing to close. The media view fills this in.
void close_media_view() {}

}  // namespace kaltis
