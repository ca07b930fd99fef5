/*
 * Asks the kernel which user holds the other end of a connected local socket and compares that
 * user with an expected one. The comparison goes through the lookup, so on Unix a failed lookup
 * counts as a mismatch.
 */
#include "app/PeerCredentials.h"

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace PeerCredentials {

std::optional<uint> peerUserId(qintptr descriptor)
{
    const int fd = static_cast<int>(descriptor);
    if (fd < 0)
        return std::nullopt;
#if defined(Q_OS_LINUX)
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    // An answer of any other length does not fill the struct as declared, so it counts as none.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof(credentials))
        return std::nullopt;
    return uint(credentials.uid);
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) != 0)
        return std::nullopt;
    return uint(uid);
#else
    return std::nullopt;
#endif
}

uint currentUserId()
{
#if defined(Q_OS_UNIX)
    return uint(::getuid());
#else
    return 0;
#endif
}

bool peerIsUser(qintptr descriptor, uint expectedUserId)
{
#if defined(Q_OS_UNIX)
    const std::optional<uint> uid = peerUserId(descriptor);
    return uid && *uid == expectedUserId;
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(expectedUserId);
    return true;
#endif
}

} // namespace PeerCredentials
