// The life domain: the world of cells, its rule, its pace and its drawing.
#ifndef CUBARIUM_GAMELIFE_H
#define CUBARIUM_GAMELIFE_H

#include <SDL.h>

// The life domain: a 30 x 30 x 30 box of cells, its birth/survival rule, the
// pace and pause the user controls, and its OpenGL drawing.
class GameOfLife
{
public:
    static constexpr int worldSize = 30;

    GameOfLife();

    virtual void drawDomain() const;
    virtual void drawMeACube(double posX, double posY, double posZ) const;
    virtual void initDomain();
    virtual void fillWithCubes() const;
    virtual void simuleNext();
    virtual Uint32 getLifeTime() const;
    virtual void incLifeTime();
    virtual void decLifeTime();
    virtual bool getStatus() const;
    virtual void switchStatus();
    virtual ~GameOfLife();

protected:
    int rows;
    int lines;
    int rolines;
    int world[worldSize][worldSize][worldSize];
    double eS;
    double pM;
    int borningMin;
    int borningMax;
    int survivingMin;
    int survivingMax;
    int randFactor;
    Uint32 lifeTime;
    bool domainPause;
};

#endif
