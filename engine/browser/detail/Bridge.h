#pragma once

#include "engine/browser/JSValue.h"
#include "engine/browser/detail/CommandQueue.h"
#include "engine/browser/detail/EventLoop.h"
#include "engine/browser/detail/GlobalObjects.h"

#include <functional>
#include <optional>

namespace kro::browser::detail {

class FieldReader;
class PlainFieldReader;
struct Lease;

/// A page's call of a custom method.
struct MethodCall {
    RemoteId object = 0;
    std::string method;
    JSArray arguments;
    bool hasResult = false;
};

/// The browser and the listeners, as the bridge needs them.
class IBridgeHost {
public:
    /// Hands commands to the page's entry point. What that returns goes to `Bridge::onReceipt`.
    virtual void sendCommands(int document, int lastSerial, const std::string& commands) = 0;
    /// Lets the page go on from its question; an empty text turns it away.
    virtual void answerQuestion(const std::string& answer) = 0;
    /// Keeps `event` for the next update.
    virtual void defer(std::function<void()> event) = 0;
    virtual JSValue callMethod(const MethodCall& call) = 0;
    virtual void reportConsoleMessage(const std::string& text, int line, const std::string& source) = 0;
    /// Serves the request for this URL, if it has arrived.
    virtual bool serveRequestNow(const std::string& url) = 0;

protected:
    ~IBridgeHost() = default;
};

/// The program's half of the calls between it and a page; the other half is Bridge.js.
///
/// The program sends *commands* to an idle page and gets a *receipt* with their results. A page sends *posts*, which
/// do not wait, and asks *questions* (`prompt`), which block it. The answer to a question is either `r` and a value,
/// or `c` and an array of commands, after which the page asks again; that is how calls nest, and how a blocked page is
/// reached. Commands reach the page as `[document, [command...]]`. Every text from the page is the secret, which only
/// asset pages are given, and then `[document, kind, ...]`:
///
///     question  "hello"                                      answer: [document, first object id, global objects]
///     question  "call", call, posts, byCommand, object, method, lease, arguments
///     question  "resume", call, posts, [[serial, succeeded, lease, value]...]
///     receipt   "results", [[serial, succeeded, lease, value]...]
///     post      "notify", object, method, lease, arguments
///     post      "console", text, line, source
///     post      "blocking", url
///     post      "finished"                                   the script that made the last call has ended
///
/// A question can overtake posts, so it tells how many went before it and is left alone until those are here.
class Bridge {
public:
    struct Outcome {
        JSValue value;
        Error error = Error::None;
    };

    Bridge(IBridgeHost& host, Clock::duration hangTimeout);

    /// `self` must keep the host alive too.
    void setSelf(std::weak_ptr<Bridge> self) { m_self = std::move(self); }

    /// The script that asset pages run first.
    [[nodiscard]] std::string getPageScript() const;
    [[nodiscard]] JSObject getGlobalObject(const std::string& name);
    [[nodiscard]] GlobalObjects& getGlobals() { return m_globals; }

    Outcome invoke(const RemoteObject& object, std::string_view method, const JSArray& arguments);
    Error invokeAsync(const RemoteObject& object, std::string_view method, const JSArray& arguments);
    /// Why the lease's objects cannot be called, if so.
    [[nodiscard]] Error obstacleTo(const Lease& lease) const;
    void release(const Lease& lease);

    /// Once per frame: sends the queued commands and notices a page that has stopped taking them.
    void flush();
    /// Forgets the document; calls to its objects fail with `reason` from now on.
    void disconnect(Error reason);
    [[nodiscard]] bool isHung() const { return m_document && m_document->hung; }
    /// True from the answer to a page's call until the script that made it has ended; for a call made by our commands,
    /// until their receipt, which leaves only once the script's promise jobs are done too.
    [[nodiscard]] bool isCallerRunning() const;
    /// Whether the promise jobs of the last caller, which has ended, may call yet. Only the receipt of our commands
    /// tells that they are done.
    [[nodiscard]] bool mayCallerJobsFollow() const { return m_document && m_document->callerJobs == Jobs::Unknown; }
    /// While the page is busy with our commands or with a script that calls us: when it was last sent either.
    [[nodiscard]] std::optional<Clock::time_point> getLastSendToBusyPage() const;
    /// Counts the page's calls that were answered, and wraps around.
    [[nodiscard]] unsigned getAnswerCount() const { return m_answerCount; }

    /// @name From the browser. Each question gets one `IBridgeHost::answerQuestion`, at once or later.
    /// @{
    [[nodiscard]] bool isFromBridge(std::string_view text) const { return text.starts_with(m_secret); }
    void onQuestion(std::string_view text);
    void onPost(std::string_view text);
    void onReceipt(int document, int lastSerial, std::string_view text);
    /// @}

private:
    struct IncomingCall {
        MethodCall call;
        int arrival = 0;        ///< Counts the document's calls in the order in which they were made.
        int number = 0;         ///< The page's name for a call that it waits for.
        bool byCommand = false; ///< Made while the page was running a command of ours.
    };

    struct Question {
        int call = 0;
        int postsBefore = 0;
        std::optional<IncomingCall> newCall;
    };

    /// What tells when a caller's promise jobs are done: nothing, or the receipt of the commands that made the call.
    enum class Jobs { None, Unknown, InReceipt };

    struct Answer {
        std::string text;
        bool byCommand = false;
    };

    struct Result {
        std::optional<Outcome> outcome;
        bool abandoned = false;
    };

    /// Everything that ends with the page.
    struct Document {
        int number = 0;
        CommandQueue commands;
        int receiptsDue = 0;
        std::map<int, Result> results; ///< By serial number, for the synchronous commands under way.
        std::deque<IncomingCall> calls;
        int lastArrival = 0;
        std::vector<std::pair<int, Answer>> answers; ///< By call; each waits until the page asks for it.
        std::optional<Question> question;
        int postCount = 0;
        std::string blockingUrl;
        std::shared_ptr<const Lease> emptyLease; ///< Made by the first value without objects.
        Clock::time_point lastSend;              ///< Of commands or of an answer.
        Stopwatch silence;
        bool hung = false;
        bool callerRunning = false;
        Jobs callerJobs = Jobs::None; ///< Of the script that made the last call that was answered.

        bool awaitsAnswer() const { return question && question->postsBefore <= postCount; }
        void noteSignOfLife();
    };

    JSValue parseMessage(std::string_view text) const;
    [[nodiscard]] bool isCurrent(int document) const { return m_document && m_document->number == document; }
    void connect();
    std::shared_ptr<const Lease> getLease(int number);
    JSValue readValue(FieldReader& fields);
    MethodCall readCall(FieldReader& fields, bool hasResult);
    void readResults(const JSValue& results);
    /// @name The page's calls, its most frequent messages, straight from their text. False when the text is of another
    /// kind or not written plainly, and must be parsed.
    /// @{
    bool readPlainQuestion(std::string_view message);
    bool readPlainNotification(std::string_view message);
    std::optional<MethodCall> readPlainCall(PlainFieldReader& fields, bool hasResult);
    /// @}
    void takeQuestion(Question question);

    void enqueue(IncomingCall call);
    void attendToQuestion();
    void answer(const std::string& text);
    void serveCallsThrough(int document, int arrival);
    bool serveCallByCommand();
    void serve(const std::deque<IncomingCall>::iterator& position);

    void sendUnsent();
    Outcome awaitResult(int serial);
    void declareHung();

    IBridgeHost& m_host;
    const Clock::duration m_hangTimeout;
    const std::string m_secret;
    std::weak_ptr<Bridge> m_self;
    GlobalObjects m_globals;
    std::unique_ptr<Document> m_document;
    int m_lastDocument = 0;
    Error m_disconnectReason = Error::ObjectGone;
    RemoteId m_highestId = GlobalObjects::kFirstPageObjectId;
    int m_invokeDepth = 0;
    unsigned m_answerCount = 0;
};

} // namespace kro::browser::detail
