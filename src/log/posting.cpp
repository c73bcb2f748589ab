#include "log/posting.h"

#include <string_view>

#include "frame/globals.h"
#include "frame/procedures.h"
#include "runtime/screen/services.h"
#include "runtime/store/fields.h"
#include "store/flights.h"

namespace wb::log {

using decl::FLI;
using decl::FLIGHTS;

void POSTED() {
  store::assign(FLI.POSTED, "Y");
  if (!FLIGHTS.put()) screen::stop(FLIGHTS.errorText());
}

void ADDDATA_() {
  const std::string_view mode(frame::WORKMODE.data(), frame::WORKMODE.size());
  const bool posting =
      mode.substr(0, 6) == "POSTED" && mode.find_first_not_of(' ', 6) == std::string_view::npos;
  // Only a change run posts: an add or a delete that comes while a posting request waits in the
  // keyboard must not write the posted mark over the record in the buffer.
  if (posting && frame::FORMACTION.ACTION == mouse::Action::kChange) {
    POSTED();
    return;
  }
  frame::call(frame::procedures().ADDDATA);
}

}  // namespace wb::log
