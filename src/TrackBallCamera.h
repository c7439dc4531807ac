// The mouse-driven orbit camera.
#ifndef CUBARIUM_TRACKBALLCAMERA_H
#define CUBARIUM_TRACKBALLCAMERA_H

#include <SDL.h>

// Orbit camera driven by the mouse: left-drag turns the scene, the wheel
// zooms, Home levels the view. look() applies the view at each frame start.
class TrackBallCamera
{
public:
    TrackBallCamera();

    virtual void OnMouseMotion(const SDL_MouseMotionEvent &event);
    virtual void OnMouseButton(const SDL_MouseButtonEvent &event);
    virtual void OnKeyboard(const SDL_KeyboardEvent &event);
    virtual void look() const;
    virtual bool isHold() const;
    virtual ~TrackBallCamera();

protected:
    double _motionSensivity;
    double _scrollSensivity;
    bool _hold;
    double _distance;
    double _angleY;
    double _angleZ;
    SDL_Cursor *_hand1;
    SDL_Cursor *_hand2;
};

#endif
