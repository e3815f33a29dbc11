#pragma once

#include <string>

// Whether a line a serve client sent is part of an HTTP request: a request line ("GET /",
// "POST /", "OPTIONS", "PRI * HTTP/2.0", ...) or a header line ("Host: ...", "Origin: ...").
// A web page the operator visits can make the browser send such a request to the port, with
// commands in its body; no line of a connection that sent one may run.
bool LooksLikeHttp(const std::string& line);
