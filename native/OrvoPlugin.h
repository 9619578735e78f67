#pragma once

// The plugin's C boundary: entry points the framework calls. Texts passed in are NUL-terminated
// UTF-8 owned by the caller for the call; texts returned are malloc'd copies the caller frees.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// An answer: the request id and the envelope's JSON text, valid only during the call (null when
// the envelope could not be serialized).
typedef void (*OrvoResultCallback)(int requestId, const char* text);
typedef void (*OrvoIntCallback)(int value);
typedef void (*OrvoHandler)(void);

// Foundation.
void OrvoFoundation_Start(void);
void OrvoFoundation_SetMemoryWarningHandler(OrvoHandler handler);
int OrvoFoundation_LogLevel(void);
void OrvoFoundation_SetLogLevel(int level);
// Desktop test hook: deliver a memory warning now, as the system would.
void OrvoFoundation_SimulateMemoryWarning(void);
// Return a malloc'd copy of text (null in, null out).
char* OrvoFoundation_CopyString(const char* text);

// Game service.
bool OrvoGameCenter_IsAuthenticated(void);
void OrvoGameCenter_SetAuthenticationCallback(OrvoResultCallback callback);
void OrvoGameCenter_Authenticate(void);
char* OrvoGameCenter_PlayerId(void);
char* OrvoGameCenter_PlayerAlias(void);
int OrvoGameCenter_RequestLocalPlayerInfo(OrvoResultCallback callback);
void OrvoGameCenter_ShowAchievements(OrvoResultCallback callback);
int OrvoGameCenter_RequestAchievements(OrvoResultCallback callback);
int OrvoGameCenter_SubmitAchievements(const char* const* ids, const float* values, int count,
                                      OrvoResultCallback callback);
int OrvoGameCenter_SubmitAchievement(const char* id, float value, OrvoResultCallback callback);
void OrvoGameCenter_ShowLeaderboards(OrvoResultCallback callback);
int OrvoGameCenter_RequestLeaderboards(OrvoResultCallback callback);
int OrvoGameCenter_RequestLeaderboardsWithIds(const char* const* ids, int count,
                                              OrvoResultCallback callback);
int OrvoGameCenter_SubmitScores(const char* const* ids, const int64_t* values, int count,
                                OrvoResultCallback callback);
int OrvoGameCenter_SubmitScore(const char* id, int64_t value, OrvoResultCallback callback);
bool OrvoGameCenter_ShowsCompletionBanner(void);
void OrvoGameCenter_SetShowsCompletionBanner(bool shows);
int OrvoGameCenter_LogLevel(void);
void OrvoGameCenter_SetLogLevel(int level);

// Local notifications.
void OrvoLocalNotifications_Register(void);
int OrvoLocalNotifications_BadgeNumber(void);
void OrvoLocalNotifications_SetBadgeNumber(int badge);
void OrvoLocalNotifications_Schedule(const char* identifier, const char* body, const char* action,
                                     int badge, uint64_t fireDate);
void OrvoLocalNotifications_Cancel(const char* identifier);
void OrvoLocalNotifications_CancelAll(void);
int OrvoLocalNotifications_Count(void);

// Alert, share, store review.
void OrvoAlertDialog_Show(const char* title, const char* message, int buttons,
                          OrvoIntCallback callback);
void OrvoShareDialog_Show(const char* text, const unsigned char* image, int length);
void OrvoStoreReview_Request(void);

// Haptics.
void HapticSelection(void);
void HapticImpact(int style);
void HapticNotification(int type);
void HapticVibrate(void);

// Message sender.
void OrvoMessageSender_SetName(void* sender, const char* name);
char* OrvoMessageSender_GetName(void* sender);

#ifdef __cplusplus
}
#endif
