// Writing a whole file so that a failure leaves any existing file of that name intact:
// a temporary file beside it, renamed into place once complete.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace quillfen {

std::error_code writeFileReplacing(const std::string& path, std::string_view bytes);

// The same, and standard output with every write checked, for bytes that `produce` hands
// to its sink piece by piece: the whole never has to be held. After a failed write the sink
// takes no more, and that failure is the result.
using ByteSink = std::function<void(std::string_view)>;
using ByteProducer = std::function<void(const ByteSink&)>;
std::error_code writeFileReplacingFrom(const std::string& path, const ByteProducer& produce);
std::error_code writeStandardOutputFrom(const ByteProducer& produce);

} // namespace quillfen
