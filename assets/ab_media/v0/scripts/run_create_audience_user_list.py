# This computation is a trigger: running it has the audience user list it depends on computed
# with the parameters of the request. It hands none of its inputs on, so its result is empty:
# the list itself reaches only the roles that may read it, through their own computations.
