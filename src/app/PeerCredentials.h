#pragma once

#include <optional>

#include <QtGlobal>

/// Who is at the other end of a connected local socket, as the kernel tells it. For the
/// accepting side that is the process that connected; for the connecting side it is the
/// process that set up the listening socket.
namespace PeerCredentials {

/// The user id of the peer of a connected local socket descriptor, or nothing when the
/// system cannot tell (a bad descriptor, or a platform without peer credentials). Any thread.
std::optional<uint> peerUserId(qintptr descriptor);

/// The user id this process runs as; 0 where the platform has none. Any thread.
uint currentUserId();

/// Whether the peer of descriptor runs as expectedUserId. On platforms without user ids
/// (Windows, where the pipe's access rights decide) this is always true. Any thread.
bool peerIsUser(qintptr descriptor, uint expectedUserId);

} // namespace PeerCredentials
