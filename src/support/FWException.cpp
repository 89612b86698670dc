#include "support/FWException.h"

#include "platform/diagnostics/Console.h"
#include "platform/text/Format.h"
#include "support/FWLog.h"

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace reelkeep {

std::string FWException::logException(std::string_view name, std::string_view reason, const char* method)
{
    std::string text = platform::stringWithFormat("Exception in %s. %@ - %@.", method, name, reason);
    // The finished text goes in as an argument, not as the format, so a "%" in a reason is not
    // read as a placeholder.
    FWLog::appendLog("%@", text);
    platform::consoleLog(text);
    return text;
}

std::string FWException::logException(const std::exception& exception, const char* method)
{
    return logException(nameOf(exception), exception.what(), method);
}

std::string FWException::nameOf(const std::exception& exception)
{
    if (auto named = dynamic_cast<const NamedException*>(&exception))
        return named->name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter; when it
    // fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(exception).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : typeid(exception).name();
}

bool FWException::didTimeout(const std::exception& exception) { return nameOf(exception) == "NSPortTimeoutException"; }

} // namespace reelkeep
