#pragma once

#include <functional>

// Told after every jump that a fit prepares on the model whether the model
// met complex eigenvalues (its ComplexEigenvalues flag); the window that
// shows the fit warns of them. Empty: nobody is told.
using EigenvalueWarning = std::function<void(bool complexFound)>;
