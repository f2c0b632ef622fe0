// The embedded pictures live in an object file of their own (rcc's second
// pass writes it); calling this registers them and makes the linker keep it.
#include <QtGlobal>

void InitPictureResources()
{
    Q_INIT_RESOURCE(korvo_pictures);
}
