/*
 * Pairs the target path with its temporary file; a refusal of the target is reported before the
 * file's own error.
 */
#include "PublishTarget.h"

PublishTarget::PublishTarget(const std::filesystem::path& target, const char* lpszTag)
    : m_target(target), m_file(target, lpszTag) {}

bool PublishTarget::IsUsable(std::string& error) const {
    error = OutputTargetRefusal(m_target);
    if (error.empty() && !m_file.IsOpen()) error = m_file.GetError();
    return error.empty();
}
