/* Preloaded into the real viewer to give it a display without stencil buffers: every frame-buffer
 * configuration that glXChooseFBConfig offers has none, whatever was asked for, as on a display
 * whose visuals have no stencil bits at all. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

GLXFBConfig* glXChooseFBConfig(Display* display, int screen, const int* attributes, int* count)
{
    static GLXFBConfig* (*realChoose)(Display*, int, const int*, int*);
    if (!realChoose)
        realChoose = (GLXFBConfig* (*)(Display*, int, const int*, int*))dlsym(RTLD_NEXT, "glXChooseFBConfig");

    /* The same request with no stencil bits asked for, so that configurations without them qualify. */
    int length = 0;
    while (attributes && attributes[length] != None)
        length += 2;
    int* asked = malloc((size_t)(length + 1) * sizeof *asked);
    if (!asked)
        return NULL;
    if (length > 0)
        memcpy(asked, attributes, (size_t)length * sizeof *asked);
    asked[length] = None;
    for (int i = 0; i < length; i += 2)
        if (asked[i] == GLX_STENCIL_SIZE)
            asked[i + 1] = 0;
    GLXFBConfig* configs = realChoose(display, screen, asked, count);
    free(asked);

    int kept = 0;
    for (int i = 0; configs && i < *count; ++i) {
        int stencilBits = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_STENCIL_SIZE, &stencilBits);
        if (stencilBits == 0)
            configs[kept++] = configs[i];
    }
    if (configs)
        *count = kept;
    return configs;
}
