/*
 * Turns a result code into a phrase for a terminal user and appends the number, so that codes
 * sharing the general phrase can still be told apart.
 */
#include "StatusWords.h"

namespace standin {
namespace {

namespace status = platform::status;

// The results are string literals, which live as long as the program, so the pointer needs no
// owner.
const char* meaning(platform::OSStatus code)
{
    switch (code) {
    case status::ioErr:
        return "input or output failed";
    case status::fnfErr:
        return "file not found";
    case status::paramErr:
        return "a request was malformed";
    case status::memFullErr:
        return "out of memory";
    case status::procNotFound:
        return "the stand-in is not running";
    case status::connectionInvalid:
        return "the session bus connection failed";
    case status::errAECorruptData:
        return "the reply was garbled";
    case status::errAEEventNotHandled:
        return "the stand-in does not handle this request";
    case status::errAETimeout:
        return "no answer in time";
    case status::errAEUnknownAddressType:
        return "no such application";
    case status::errAENoSuchObject:
        return "no such project is open";
    case status::afpAccessDenied:
        return "access denied";
    case status::errAEEventFailed:
        return "the request failed";
    // Keeps the result from ever being null, which statusInWords relies on when it builds a string
    // from it.
    default:
        return "unexpected failure";
    }
}

} // namespace

std::string statusInWords(platform::OSStatus code)
{
    // The first part has to be a std::string, because two character pointers cannot be joined with
    // +. An unlisted code such as 12345 gives "unexpected failure (error 12345)".
    return std::string(meaning(code)) + " (error " + std::to_string(code) + ")";
}

} // namespace standin
