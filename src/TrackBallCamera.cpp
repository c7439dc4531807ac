// The trackball camera: mouse drags orbit the view, the wheel zooms, Home levels it.
#include "TrackBallCamera.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

constexpr Uint8 leftButton = SDL_BUTTON_LEFT;
constexpr Uint8 wheelUp = SDL_BUTTON_WHEELUP;
constexpr Uint8 wheelDown = SDL_BUTTON_WHEELDOWN;
constexpr double maxElevation = 90.0;
constexpr double minDistance = 0.1;

} // namespace

TrackBallCamera::TrackBallCamera()
    : _motionSensivity(0.5), _scrollSensivity(1.0), _hold(false), _distance(5.0), _angleY(0),
      _angleZ(0), _hand1(nullptr), _hand2(nullptr)
{}

// Only redraws the current cursor; the camera never created one.
TrackBallCamera::~TrackBallCamera()
{
    SDL_SetCursor(nullptr);
}

void TrackBallCamera::OnMouseMotion(const SDL_MouseMotionEvent &event)
{
    if (!_hold) {
        return;
    }
    _angleZ += event.xrel * _motionSensivity;
    _angleY += event.yrel * _motionSensivity;
    // Clamping rather than accumulating means motion past a pole is lost, so
    // dragging back moves the view at once.
    if (_angleY > maxElevation) {
        _angleY = maxElevation;
    } else if (_angleY < -maxElevation) {
        _angleY = -maxElevation;
    }
}

void TrackBallCamera::OnMouseButton(const SDL_MouseButtonEvent &event)
{
    if (event.button == leftButton) {
        if (_hold && event.type == SDL_MOUSEBUTTONUP) {
            _hold = false;
        } else if (!_hold && event.type == SDL_MOUSEBUTTONDOWN) {
            _hold = true;
        }
    } else if (event.button == wheelUp && event.type == SDL_MOUSEBUTTONDOWN) {
        _distance -= _scrollSensivity;
        if (_distance < minDistance) {
            _distance = minDistance;
        }
    } else if (event.button == wheelDown && event.type == SDL_MOUSEBUTTONDOWN) {
        _distance += _scrollSensivity;
    }
}

void TrackBallCamera::OnKeyboard(const SDL_KeyboardEvent &event)
{
    if (event.type == SDL_KEYDOWN && event.keysym.sym == SDLK_HOME) {
        _angleY = 0;
        _angleZ = 0;
    }
}

// The eye stays on +X with Z up; the scene is turned under it instead, which
// keeps the view defined even straight above or below the box.
void TrackBallCamera::look() const
{
    gluLookAt(_distance, 0, 0, 0, 0, 0, 0, 0, 1);
    glRotated(_angleY, 0, 1, 0);
    glRotated(_angleZ, 0, 0, 1);
}

bool TrackBallCamera::isHold() const
{
    return _hold;
}
