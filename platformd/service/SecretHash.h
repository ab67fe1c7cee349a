#pragma once
// The form in which the service keeps a user's secret: the lowercase hex SHA-256 of it, so the
// store never holds the secret itself.

#include <string>

std::string SecretHash(const std::string& secret);
