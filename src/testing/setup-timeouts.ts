import { configure } from "@testing-library/dom";

// A loaded two-core machine can take seconds for what an idle one renders at once; only a
// lookup that fails waits this long, so the limits cost nothing on a green run.
configure({ asyncUtilTimeout: 5000 });
