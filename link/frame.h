#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct ProcessorLink;

// Every frame and every reply: marker, device ID, code, nine parameter bytes, marker.
constexpr int kFrameSize = 13;
using CommandFrame = std::array<uint8_t, kFrameSize>;

constexpr uint8_t kFrameMarker = 0x90;
constexpr int kFramePauseMs = 200;
constexpr int kReplyPollMs = 300;
constexpr int kReplyPolls = 10;

CommandFrame BuildFrame(int deviceId, uint8_t code, uint8_t b3 = 0, uint8_t b4 = 0);

// The three senders; each ends with the unconditional 200 ms pause.
int SendCommand(ProcessorLink& link, uint8_t code, uint8_t b3, uint8_t b4);
int SendByteSequence(ProcessorLink& link, std::vector<uint8_t> sequence);
void SendBuiltFrame(ProcessorLink& link, const CommandFrame& frame);

// kFrameSize = a complete reply in `reply`, 0 = none within the polls.
int ReceiveReply(ProcessorLink& link, uint8_t reply[kFrameSize]);
// Drops bytes still queued from an earlier exchange; a peer that streams without pause ends
// the link.
void DiscardQueued(ProcessorLink& link);
