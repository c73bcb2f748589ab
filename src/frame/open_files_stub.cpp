/*
 * Gives G_OPENFILES and setOpenWindowProbe empty bodies, so no file is opened.
 */
#include "frame/open_files.h"
namespace wb::frame {
void G_OPENFILES() {}
void setOpenWindowProbe(std::function<void()>) {}
}  // namespace wb::frame
