// Test definitions of the domain and camera classes, for the shell's tests:
// the real declarations, with members that record each call that changes
// something (the queries record nothing: when the shell asks is not seen),
// the drawing with the GL state it is drawn under. They keep only the state
// the shell reads back: the pause that getStatus reports, the drag that
// isHold reports, and a pace the script sets.
#include "recording_objects.h"

#include "TrackBallCamera.h"
#include "call_log.h"
#include "gamelife.h"

#include <GL/gl.h>

Uint32 scriptedLifeTime = 200;

namespace {

constexpr double viewTilt = 30; // degrees, about Y

void recordDrawing(const char *name)
{
    record(call(name) + " under " + describe(glState().drawing));
}

} // namespace

Matrix cameraView()
{
    return rotation(viewTilt, 0, 1, 0);
}

GameOfLife::GameOfLife() : lifeTime(scriptedLifeTime), domainPause(false)
{
    record("GameOfLife()");
}

GameOfLife::~GameOfLife()
{
    record("~GameOfLife()");
}

void GameOfLife::drawDomain() const
{
    recordDrawing("domain.drawDomain");
}

void GameOfLife::drawMeACube(double posX, double posY, double posZ) const
{
    record(call("domain.drawMeACube", posX, posY, posZ));
}

void GameOfLife::initDomain()
{
    record(call("domain.initDomain"));
}

void GameOfLife::fillWithCubes() const
{
    recordDrawing("domain.fillWithCubes");
}

void GameOfLife::simuleNext()
{
    record(call("domain.simuleNext"));
}

Uint32 GameOfLife::getLifeTime() const
{
    return lifeTime;
}

void GameOfLife::incLifeTime()
{
    record(call("domain.incLifeTime"));
}

void GameOfLife::decLifeTime()
{
    record(call("domain.decLifeTime"));
}

bool GameOfLife::getStatus() const
{
    return domainPause;
}

void GameOfLife::switchStatus()
{
    record(call("domain.switchStatus"));
    domainPause = !domainPause;
}

TrackBallCamera::TrackBallCamera() : _hold(false)
{
    record("TrackBallCamera()");
}

TrackBallCamera::~TrackBallCamera()
{
    record("~TrackBallCamera()");
}

void TrackBallCamera::OnMouseMotion(const SDL_MouseMotionEvent &event)
{
    record(call("camera.OnMouseMotion", event.xrel, event.yrel));
}

void TrackBallCamera::OnMouseButton(const SDL_MouseButtonEvent &event)
{
    record(call("camera.OnMouseButton", event.type, event.button));
    if (event.button == SDL_BUTTON_LEFT) {
        _hold = event.type == SDL_MOUSEBUTTONDOWN;
    }
}

void TrackBallCamera::OnKeyboard(const SDL_KeyboardEvent &event)
{
    record(call("camera.OnKeyboard", event.type, event.keysym.sym));
}

void TrackBallCamera::look() const
{
    glRotated(viewTilt, 0, 1, 0);
}

bool TrackBallCamera::isHold() const
{
    return _hold;
}
