#include "logo-control/Chanlogo.h"

Chanlogo::Chanlogo(QWidget *parent) : QWidget(parent) {}

Chanlogo::~Chanlogo() = default;
