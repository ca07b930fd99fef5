#include "audio/AudioBackendFactory.h"

#include "audio/PortAudioBackend.h"
#include "audio/SilentBackend.h"

OpenedAudioBackend openAudioBackend()
{
    OpenedAudioBackend opened;
    opened.backend = PortAudioBackend::create(&opened.errorText);
    if (!opened.backend) {
        if (opened.errorText.isEmpty())
            opened.errorText = QObject::tr("No sound device could be opened.");
        opened.backend = std::make_unique<SilentBackend>();
    }
    return opened;
}
