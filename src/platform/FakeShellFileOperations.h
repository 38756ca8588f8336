#pragma once
// A shell file service for tests: it records every request and answers with the code a test sets, touching no file.

#include "platform/ShellFileOperations.h"

#include <vector>

namespace platform {

class FakeShellFileOperations final : public ShellFileOperations {
public:
    WindowsErrorCode execute(const FileOperationRequest& request) override {
        requests.push_back(request);
        return result;
    }

    std::vector<FileOperationRequest> requests;
    WindowsErrorCode result = kErrorSuccess;
};

} // namespace platform
