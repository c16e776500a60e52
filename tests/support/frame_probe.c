/* Preloaded into the real viewer by tests and benchmarks: counts the frames it swaps and, on request,
 * reads the stencil buffer of a frame just before its swap, when it holds the shadow counts.
 *
 *   BOATVIEW_PROBE_FILE             where the frame count is written, every frame
 *   BOATVIEW_PROBE_STENCIL_REQUEST  a file whose appearance asks for the next frame's stencil buffer;
 *                                   the probe removes it once the mask is written
 *   BOATVIEW_PROBE_STENCIL_FILE     where that frame's pixels with a non-zero stencil value go, as a
 *                                   PGM mask
 */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long frames;

static void writeFrameCount(void)
{
    const char* path = getenv("BOATVIEW_PROBE_FILE");
    if (!path)
        return;
    char text[32];
    int length = snprintf(text, sizeof text, "%ld\n", frames);
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.tmp", path);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (write(fd, text, (size_t)length) == length)
        rename(temporary, path);
    close(fd);
}

static void dumpStencil(void)
{
    const char* path = getenv("BOATVIEW_PROBE_STENCIL_FILE");
    if (!path)
        return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    int width = viewport[2], height = viewport[3];
    unsigned char* values = malloc((size_t)width * height);
    if (!values)
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, values);
    FILE* out = fopen(path, "wb");
    if (out) {
        fprintf(out, "P5\n%d %d\n255\n", width, height);
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                fputc(values[(size_t)y * width + x] ? 255 : 0, out);
        fclose(out);
    }
    free(values);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static void (*realSwap)(Display*, GLXDrawable);
    if (!realSwap)
        realSwap = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    ++frames;
    const char* request = getenv("BOATVIEW_PROBE_STENCIL_REQUEST");
    if (request && access(request, F_OK) == 0) {
        dumpStencil();
        unlink(request);
    }
    realSwap(display, drawable);
    writeFrameCount();
}
