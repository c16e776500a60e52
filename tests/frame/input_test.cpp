// The input callbacks: keys, button presses and drags, as GLUT delivers them, and the redisplays they
// ask for. (Escape ends the process, so only the real binary's test can show it.)
//
// The requests are counted, not the redisplays that run: the window system asks for redisplays of
// its own (a late expose), whenever it gets to them. This test is linked with
// --wrap=glutPostRedisplay, so the viewer's calls come here on their way to freeglut.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input.h"
#include "common/common.h"

int redisplayRequests = 0;

extern "C" void __real_glutPostRedisplay();

extern "C" void __wrap_glutPostRedisplay()
{
    ++redisplayRequests;
    __real_glutPostRedisplay();
}

namespace {

struct Event {
    enum Kind { key, special, press, release, drag } kind;
    int a = 0, b = 0, c = 0;  // key; or button, x, y; or x, y
};

Event key(unsigned char k) { return {Event::key, k}; }
Event special(int k) { return {Event::special, k}; }
Event press(int button, int x, int y) { return {Event::press, button, x, y}; }
Event release(int button, int x, int y) { return {Event::release, button, x, y}; }
Event drag(int x, int y) { return {Event::drag, x, y}; }

std::vector<Event> repeated(Event e, int times)
{
    return std::vector<Event>(times, e);
}

// Takes the left list by value, so the caller's stays as it was and a case can chain runs of
// events in one expression.
std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct State {
    float yaw, pitch, zoom;
    int fps, normals;
};

std::string describe(const State& s)
{
    return "yaw " + std::to_string(s.yaw) + ", pitch " + std::to_string(s.pitch) + ", zoom " +
           std::to_string(s.zoom) + ", showFps " + std::to_string(s.fps) + ", showNormals " +
           std::to_string(s.normals);
}

// Comparing floats exactly works here: the expected angles move in eighths of a degree and the
// zoom in whole steps, which a float holds without rounding.
bool operator==(const State& a, const State& b)
{
    return a.yaw == b.yaw && a.pitch == b.pitch && a.zoom == b.zoom && a.fps == b.fps && a.normals == b.normals;
}

// Delivers one event the way GLUT would, then lets GLUT run the redisplay it asked for, if any.
void deliver(const Event& e)
{
    switch (e.kind) {
    case Event::key:
        // 7 and 9 are the pointer position that GLUT passes along with a key; no expected result
        // depends on it.
        onKeyboard(static_cast<unsigned char>(e.a), 7, 9);
        break;
    case Event::special:
        onSpecialKey(e.a, 7, 9);
        break;
    case Event::press:
        onMouseButton(e.a, GLUT_DOWN, e.b, e.c);
        break;
    case Event::release:
        onMouseButton(e.a, GLUT_UP, e.b, e.c);
        break;
    case Event::drag:
        onMouseDrag(e.a, e.b);
        break;
    }
    // GLUT merges redisplay requests made before its loop next runs, so the loop has to turn after
    // each event. Turned once after the whole list, 113 presses of z would count as a single
    // display.
    glutMainLoopEvent();
}

void ignoreDisplay() {}

TEST(Input, ChangesTheViewAndTheTogglesAndAsksForRedisplays)
{
    glutDisplayFunc(ignoreDisplay);

    const State start = {40.0f, 0.0f, 0.0f, 1, -1};
    struct Case {
        const char* name;
        State from;
        std::vector<Event> events;
        State expected;
        int redisplays;
    };
    const std::vector<int> otherKeys = {'C', 'N', 'x', 'q', ' ', 0, 13, 255};
    std::vector<Event> otherKeyEvents;
    for (int k : otherKeys)
        otherKeyEvents.push_back(key(static_cast<unsigned char>(k)));
    const Case cases[] = {
        {"113 presses of z", start, repeated(key('z'), 113), {40, 0, 113, 1, -1}, 113},
        {"a 114th z", start, repeated(key('z'), 114), {40, 0, 113, 1, -1}, 113},
        {"then Z", start, repeated(key('z'), 114) + std::vector<Event>{key('Z')}, {40, 0, 112, 1, -1}, 114},
        {"then z again", start, repeated(key('z'), 114) + std::vector<Event>{key('Z'), key('z')}, {40, 0, 113, 1, -1},
         115},
        {"300 presses of Z", start, repeated(key('Z'), 300), {40, 0, -300, 1, -1}, 300},
        {"C, N and other keys", start, otherKeyEvents, start, 0},
        {"c", start, {key('c')}, {40, 0, 0, -1, -1}, 1},
        {"c twice", start, {key('c'), key('c')}, start, 2},
        {"n", start, {key('n')}, {40, 0, 0, 1, 1}, 1},
        {"n twice", start, {key('n'), key('n')}, start, 2},
        {"arrow keys", start,
         {special(GLUT_KEY_LEFT), special(GLUT_KEY_UP), special(GLUT_KEY_RIGHT), special(GLUT_KEY_DOWN)}, start, 4},
        {"other special keys", start, {special(GLUT_KEY_F1), special(GLUT_KEY_HOME), special(GLUT_KEY_PAGE_UP)},
         start, 0},
        {"8 pixels right", start, {press(GLUT_LEFT_BUTTON, 100, 50), drag(108, 50)}, {41, 0, 0, 1, -1}, 2},
        {"4 pixels down", start, {press(GLUT_LEFT_BUTTON, 100, 50), drag(100, 54)}, {40, 0.5f, 0, 1, -1}, 2},
        {"left and up in steps", start,
         {press(GLUT_LEFT_BUTTON, 100, 50), drag(96, 50), drag(92, 46), drag(84, 42)},
         {38, -1, 0, 1, -1}, 4},
        // The anchor is the press, whatever the button: no jump from an earlier drag's last point.
        {"middle button", start,
         {press(GLUT_LEFT_BUTTON, 0, 0), release(GLUT_LEFT_BUTTON, 0, 0), press(GLUT_MIDDLE_BUTTON, 200, 150),
          drag(208, 154)},
         {41, 0.5f, 0, 1, -1}, 3},
        {"right button", start, {press(GLUT_RIGHT_BUTTON, 200, 150), drag(208, 154)}, {41, 0.5f, 0, 1, -1}, 2},
        {"wheel button", start, {press(3, 200, 150), drag(208, 154)}, {41, 0.5f, 0, 1, -1}, 2},
        {"releases", start,
         {release(GLUT_LEFT_BUTTON, 5, 5), release(GLUT_RIGHT_BUTTON, 5, 5), release(GLUT_MIDDLE_BUTTON, 5, 5)},
         start, 1},
        {"past 360 and 90", {350, 85, 0, 1, -1}, {press(GLUT_LEFT_BUTTON, 0, 0), drag(160, 80)}, {370, 95, 0, 1, -1},
         2},
        {"below 0 and -90", {5, -85, 0, 1, -1}, {press(GLUT_LEFT_BUTTON, 160, 80), drag(0, 0)}, {-15, -95, 0, 1, -1},
         2},
    };
    for (const Case& c : cases) {
        viewState = {c.from.yaw, c.from.pitch, c.from.zoom, 0.0f, 0.0f};
        showFps = c.from.fps;
        showNormals = c.from.normals;
        redisplayRequests = 0;
        for (const Event& e : c.events)
            deliver(e);
        const State seen = {viewState.yaw, viewState.pitch, viewState.zoom, showFps, showNormals};
        EXPECT_TRUE(seen == c.expected) << c.name << ": expected " << describe(c.expected) << ", got "
                                        << describe(seen);
        EXPECT_EQ(redisplayRequests, c.redisplays) << c.name << ": redisplay requests";
    }
    viewState = {40.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    showFps = 1;
    showNormals = -1;
}

TEST(Input, IdleAsksForARedisplay)
{
    glutDisplayFunc(ignoreDisplay);
    redisplayRequests = 0;
    onIdle();
    EXPECT_EQ(redisplayRequests, 1);
}

}  // namespace
