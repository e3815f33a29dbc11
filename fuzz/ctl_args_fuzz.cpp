// vuz460ctl's words, from its command line or from a line of a serve client: any words,
// split at NUL bytes, are either refused with a message or accepted as one checked request,
// and checking them never touches a transport.

#include <netdb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ctl_options.h"
#include "ctl_request.h"

// Host names in --tcp and --listen must not reach a name server while fuzzing.
extern "C" int getaddrinfo(const char*, const char*, const addrinfo*, addrinfo** result) {
    *result = nullptr;
    return EAI_NONAME;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte says whose words they are.
    if (size == 0)
        return 0;
    const bool fromClient = data[0] & 1;
    std::vector<std::string> words(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    CtlRequest request;
    std::string error;
    if (!ParseCtlWords(words, fromClient, request.options, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (request.options.help || request.options.version)
        return 0;
    const int status = CheckCtlRequest(request, fromClient, error);
    if (status == kCtlUsage ? error.empty() : status != kCtlDone)
        std::abort();
    if (status == kCtlDone && request.command != nullptr &&
        request.values.size() != request.command->args.size())
        std::abort();
    return 0;
}
