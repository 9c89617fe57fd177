// Lets what takes many frames be written from top to bottom, as a generator. A task yields nothing to wait for the
// next frame, a number to wait that many milliseconds, or another task to wait until that one is done.
TaskRunner <- {
    m = { Stack = [], WakeTime = 0 },

    function start(task) {
        m.Stack = [task];
        m.WakeTime = 0;
    }

    function isBusy() {
        return m.Stack.len() > 0;
    }

    function update() {
        while (isBusy() && Time.getVirtualTime() >= m.WakeTime) {
            local task = m.Stack.pop(); // a task that fails is not resumed again
            local awaited = resume task;
            if (task.getstatus() == "dead")
                continue;
            m.Stack.push(task);
            if (typeof awaited == "generator")
                m.Stack.push(awaited);
            else if (awaited == null)
                return;
            else
                m.WakeTime = Time.getVirtualTime() + awaited;
        }
    }
}
